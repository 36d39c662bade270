#pragma once
// A row of tabs, each showing one page: the selected tab shows `tabActivate`,
// the others `tabIdle`. Page i belongs to the tab that is child i of its
// parent (every child counts), so the tab row should hold only its tabs.
// Tabs join as they start up; until the first click every page keeps its
// authored active state.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"

class TabButton;

class TabGroup : public engine::Component {
  SB_COMPONENT(TabGroup)
 public:
  std::vector<engine::Ref<TabButton>> tabButtons;  // in subscription order; duplicates kept
  const engine::Sprite* tabIdle = nullptr;
  const engine::Sprite* tabActivate = nullptr;
  engine::Ref<TabButton> selectedTab;  // the last selected; none until the first click
  std::vector<engine::Ref<engine::SceneObject>> ObjectsToChange;  // the pages

  void Subscribe(TabButton& button);
  void OnTabSelected(TabButton& button);
  // Enter and exit reset every tab's picture (the selected one too) and
  // leave the pages as they are; the tab itself is not used.
  void onTabEnter(TabButton& button);
  void OnTabExit(TabButton& button);
  void resetTabs();
};
