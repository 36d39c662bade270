#pragma once
// Base of the motion components that animate when enabled: the shared
// authored values, the start-on-enable rule and the cancel-on-disable step.
// Replaying an animation means disabling and re-enabling the component.
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/reflect.h"
#include "engine/tween.h"

class CustomTween : public engine::Component {
  SB_COMPONENT(CustomTween)
 public:
  // Direction of a fading component's next animation.
  enum class FadeStyle { FadeIn = 0, FadeOut = 1 };

  engine::Ease easingStyle = engine::Ease::Linear;
  float duration = 0;  // seconds of one tween
  float delay = 0;     // start delay, where the component applies it
  bool startOnEnable = false;
  bool firstTimeOnly = false;  // with startOnEnable: only the first enabling animates
  bool loop = false;
  bool first = false;  // no enabling has animated yet; true from creation

  virtual void Animate() = 0;

 protected:
  // Subclasses with steps of their own call these where their order says.
  void created() override;
  void enabled() override;
  void disabled() override;

  engine::Tweens& tweens() const { return engine::Tweens::of(engine()); }
  // Logs once per component that a part it animates is missing.
  void reportMissing(const char* what);

 private:
  bool reported_ = false;
};

template <>
struct engine::EnumNames<CustomTween::FadeStyle> {
  static constexpr const char* names[] = {"FadeIn", "FadeOut"};
};
