#pragma once
// A test control for the rewarded-video bridge: shows `testRV` when a
// requested video is granted, and can load build index 1.
#include "engine/component.h"
#include "engine/reflect.h"

class TestAllExample : public engine::Component {
  SB_COMPONENT(TestAllExample)
 public:
  engine::Ref<engine::SceneObject> testRV;

  void showRewardedAD();
  void LoadNesxtScene();
};
