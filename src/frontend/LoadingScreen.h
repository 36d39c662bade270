#pragma once
// The loading screen: the bar and its caption climb in tenths every 0.2
// seconds (0% ... 90%), then the caption reads 100% as build index 2 loads,
// 2.0 seconds after the start. The progress is summed in single precision,
// which is why the loop stops after 90%: ten additions of 0.1f exceed 1.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/ui.h"

class LoadingScreen : public engine::Component {
  SB_COMPONENT(LoadingScreen)
 public:
  engine::Ref<engine::Image> FillImage;
  engine::Ref<engine::Label> LoadingText;

  engine::Routine Load();

 protected:
  void started() override;

 private:
  void show(float fill, int percent);
};
