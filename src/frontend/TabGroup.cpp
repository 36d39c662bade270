/*
 * Keeps the pictures and pages of a tab row in step with the last click. Tabs add themselves
 * through Subscribe, and their events arrive here; a click changes pictures and pages, while
 * hovering only resets pictures.
 */
#include "engine/reflect_table.h"
#include "engine/ui.h"
#include "frontend/Tabs.h"

void TabGroup::describe(engine::TypeBuilder<TabGroup>& t) {
  t.field("tabButtons", &TabGroup::tabButtons)
      .field("tabIdle", &TabGroup::tabIdle)
      .field("tabActivate", &TabGroup::tabActivate)
      .field("selectedTab", &TabGroup::selectedTab)
      .field("ObjectsToChange", &TabGroup::ObjectsToChange)
      .method("resetTabs", &TabGroup::resetTabs);
}
SB_REGISTER_COMPONENT(TabGroup)

void TabGroup::Subscribe(TabButton& button) { tabButtons.emplace_back(&button); }

void TabGroup::OnTabSelected(TabButton& button) {
  selectedTab.reset(&button);
  // Must come before the active sprite is set, since it turns every subscribed tab idle, this one
  // included.
  resetTabs();
  if (engine::Image* background = button.background.get()) background->sprite = tabActivate;
  // The third child has index 2 and shows ObjectsToChange[2]; an index past the list hides every
  // page.
  const int selected = button.transform().siblingIndex();
  for (std::size_t k = 0; k < ObjectsToChange.size(); ++k)
    if (engine::SceneObject* page = ObjectsToChange[k].get()) page->setActive(static_cast<int>(k) == selected);
}

void TabGroup::onTabEnter(TabButton&) { resetTabs(); }

void TabGroup::OnTabExit(TabButton&) { resetTabs(); }

void TabGroup::resetTabs() {
  for (const engine::Ref<TabButton>& tab : tabButtons)
    if (TabButton* t = tab.get())
      if (engine::Image* background = t->background.get()) background->sprite = tabIdle;
}
