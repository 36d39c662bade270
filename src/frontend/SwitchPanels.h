#pragma once
// A toggle that shows one of two panels: `Menu` while it is on, `Panel`
// while it is off. Listens to the Toggle on its own object from creation;
// the panels keep their authored states until the toggle first changes.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class SwitchPanels : public engine::Component {
  SB_COMPONENT(SwitchPanels)
 public:
  engine::Ref<engine::SceneObject> Menu;
  engine::Ref<engine::SceneObject> Panel;

  void OnToggleClick(bool isActive);

 protected:
  void created() override;
};
