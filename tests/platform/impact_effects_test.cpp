// The window's impact effects: the kick springs back, the flash fades, and a
// hold keeps the picture for its frames only after the frame of the blow.
#include "platform/sdl/impact_effects.h"

#include <gtest/gtest.h>

namespace {

using platform::ImpactEffects;

TEST(ImpactEffectsTest, AKickDropsTheEyeAndSpringsBack) {
  ImpactEffects fx;
  fx.start({1.f, false, 0});
  fx.advance(0);
  EXPECT_FLOAT_EQ(fx.kickDrop(), ImpactEffects::kKickDistance);
  float last = fx.kickDrop();
  for (int i = 0; i < 6; ++i) {
    fx.advance(1.f / 60.f);
    EXPECT_LT(fx.kickDrop(), last);
    last = fx.kickDrop();
  }
  fx.advance(1.f);
  EXPECT_EQ(fx.kickDrop(), 0.f);
  fx.start({2.f, false, 0});
  fx.advance(0);
  EXPECT_FLOAT_EQ(fx.kickDrop(), 2 * ImpactEffects::kKickDistance) << "stronger bands kick further";
}

TEST(ImpactEffectsTest, ABlowIsShownThenHeldForItsFrames) {
  ImpactEffects fx;
  fx.start({2.5f, true, 4});
  fx.advance(1.f / 60.f);
  EXPECT_FALSE(fx.holding()) << "the frame of the blow is drawn";
  EXPECT_GT(fx.flashAlpha(), 0.f);
  int held = 0;
  for (int i = 0; i < 12; ++i) {
    fx.advance(1.f / 60.f);
    held += fx.holding() ? 1 : 0;
  }
  EXPECT_EQ(held, 4);
  EXPECT_EQ(fx.flashAlpha(), 0.f) << "the flash is gone after its 0.2 s";
}

}  // namespace
