/*
 * Turns a Toggle's change event into the active states of two panels. Creation hooks a listener to
 * the Toggle on the same object, and each boolean it delivers goes through OnToggleClick, which
 * can also be called by name.
 */
#include "frontend/SwitchPanels.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "engine/ui.h"

void SwitchPanels::describe(engine::TypeBuilder<SwitchPanels>& t) {
  t.field("Menu", &SwitchPanels::Menu)
      .field("Panel", &SwitchPanels::Panel)
      .method("OnToggleClick", &SwitchPanels::OnToggleClick);
}
SB_REGISTER_COMPONENT(SwitchPanels)

void SwitchPanels::created() {
  engine::Toggle* toggle = getComponent<engine::Toggle>();
  if (!toggle) {
    engine().log().write("SwitchPanels on \"" + object().name() + "\": the object has no Toggle to listen to");
    return;
  }
  // Through a Ref, so a listener left behind on a toggle that outlives this
  // component does nothing.
  engine::Ref<SwitchPanels> self(this);
  // The first argument must be a boolean, the toggle's new state; an event without one is ignored.
  toggle->onValueChanged.addListener([self](const std::vector<engine::Json>& args) {
    SwitchPanels* s = self.get();
    if (s && !args.empty() && args[0].is_boolean()) s->OnToggleClick(args[0].get<bool>());
  });
}

void SwitchPanels::OnToggleClick(bool isActive) {
  // Either panel may be unset, and the other still switches.
  if (engine::SceneObject* m = Menu.get()) m->setActive(isActive);
  if (engine::SceneObject* p = Panel.get()) p->setActive(!isActive);
}
