#pragma once
// One tab of a TabGroup: joins its group at start-up and passes the
// pointer's click, enter and exit on to it. Its picture is the Image on its
// own object.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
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
