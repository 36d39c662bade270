/*
 * Forwards pointer events from one tab to its group, which makes the decisions about pictures and
 * pages. Starting finds the Image and then subscribes; later events go through group(), so a tab
 * without a group ignores them.
 */
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "frontend/Tabs.h"

void TabButton::describe(engine::TypeBuilder<TabButton>& t) {
  t.field("tabGroup", &TabButton::tabGroup)
      .field("background", &TabButton::background)
      .method("pointerClicked", &TabButton::pointerClicked)
      .method("pointerEntered", &TabButton::pointerEntered)
      .method("pointerExited", &TabButton::pointerExited);
}
SB_REGISTER_COMPONENT(TabButton)

void TabButton::started() {
  // Replaces any authored background; without an Image it is null and the group skips this tab's
  // picture.
  background.reset(getComponent<engine::Image>());
  if (TabGroup* g = group()) g->Subscribe(*this);
}

void TabButton::pointerClicked() {
  if (TabGroup* g = group()) g->OnTabSelected(*this);
}

void TabButton::pointerEntered() {
  if (TabGroup* g = group()) g->onTabEnter(*this);
}

void TabButton::pointerExited() {
  if (TabGroup* g = group()) g->OnTabExit(*this);
}

TabGroup* TabButton::group() {
  TabGroup* g = tabGroup.get();
  // The flag keeps repeated hovers from filling the log.
  if (!g && !reportedNoGroup_) {
    reportedNoGroup_ = true;
    engine().log().write("TabButton on \"" + object().name() + "\": tabGroup names no TabGroup; the tab does nothing");
  }
  return g;
}
