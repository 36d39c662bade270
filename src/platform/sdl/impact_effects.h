#pragma once
// What a blow looks like in the window: the camera kicked down and springing
// back, a red wash over the world that fades, and the world's picture held
// still for a few frames (hit-stop). Game time never stops: the hold only
// keeps drawing the last world picture, so every outcome stays as it was.
#include <algorithm>

#include "engine/backend.h"
#include "engine/math.h"

namespace platform {

class ImpactEffects {
 public:
  // World units the eye drops for a kick of strength 1.
  static constexpr float kKickDistance = 0.05f;
  static constexpr float kKickSeconds = 0.12f;
  static constexpr float kFlashSeconds = 0.2f;
  static constexpr float kFlashAlpha = 0.38f;

  void start(const engine::Impact& i) {
    if (i.kick > 0) {
      kickStrength_ = std::max(kickStrength_ * kickLeft_ / kKickSeconds, i.kick);
      kickLeft_ = kKickSeconds;
    }
    if (i.flash) flashLeft_ = kFlashSeconds;
    if (i.holdFrames > 0) holdPending_ = i.holdFrames;
  }
  // Once per rendered frame, before drawing. A hold starts after the frame
  // that shows the blow, so the flash is what stays on screen.
  void advance(float seconds) {
    kickLeft_ = std::max(0.f, kickLeft_ - seconds);
    flashLeft_ = std::max(0.f, flashLeft_ - seconds);
    if (holdLeft_ > 0) --holdLeft_;
    if (holdPending_ > 0 && !drewBlow_) {
      drewBlow_ = true;
    } else if (holdPending_ > 0) {
      holdLeft_ = holdPending_;
      holdPending_ = 0;
      drewBlow_ = false;
    }
  }
  bool holding() const { return holdLeft_ > 0; }
  // How far the eye sits below rest (world units): a quick drop that springs back.
  float kickDrop() const {
    if (kickLeft_ <= 0) return 0;
    const float t = 1 - kickLeft_ / kKickSeconds;  // 0 at the blow, 1 at rest
    return kKickDistance * kickStrength_ * (1 - t) * (1 - t);
  }
  float flashAlpha() const { return flashLeft_ > 0 ? kFlashAlpha * flashLeft_ / kFlashSeconds : 0; }

 private:
  float kickLeft_ = 0, kickStrength_ = 0;
  float flashLeft_ = 0;
  int holdPending_ = 0, holdLeft_ = 0;
  bool drewBlow_ = false;
};

}  // namespace platform
