#pragma once
// The tab row: a TabGroup and its TabButtons, which know each other (each
// tab names its group, the group lists its tabs), so they are declared
// together.
//
// TabGroup: a row of tabs, each showing one page: the selected tab shows `tabActivate`,
// the others `tabIdle`. Page i belongs to the tab that is child i of its
// parent (every child counts), so the tab row should hold only its tabs.
// Tabs join as they start up; until the first click every page keeps its
// authored active state.
//
// TabButton: one tab of a TabGroup: joins its group at start-up and passes the
// pointer's click, enter and exit on to it. Its picture is the Image on its
// own object.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/ui.h"

class TabGroup;

class TabButton : public engine::Component, public engine::PointerHandler {
  SB_COMPONENT(TabButton)
 public:
  engine::Ref<TabGroup> tabGroup;
  engine::Ref<engine::Image> background;  // looked up at start-up

  void pointerClicked() override;
  void pointerEntered() override;
  void pointerExited() override;

 protected:
  void started() override;

 private:
  // The group, or null with one log line (once) when none is authored.
  TabGroup* group();
  bool reportedNoGroup_ = false;
};

class TabGroup : public engine::Component {
  SB_COMPONENT(TabGroup)
 public:
  std::vector<engine::Ref<TabButton>> tabButtons;  // in subscription order; duplicates kept
  const engine::Sprite* tabIdle = nullptr;
  const engine::Sprite* tabActivate = nullptr;
  engine::Ref<TabButton> selectedTab;                             // the last selected; none until the first click
  std::vector<engine::Ref<engine::SceneObject>> ObjectsToChange;  // the pages

  void Subscribe(TabButton& button);
  void OnTabSelected(TabButton& button);
  // Enter and exit reset every tab's picture (the selected one too) and
  // leave the pages as they are; the tab itself is not used.
  void onTabEnter(TabButton& button);
  void OnTabExit(TabButton& button);
  void resetTabs();
};
