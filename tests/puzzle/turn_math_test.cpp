// [Puzzle][Math] What a card's turn and fade rely on: rotations from Euler
// angles, their product, spherical interpolation and colour interpolation,
// both with the fraction clamped to [0, 1].
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.h"

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// Judges rotations by their effect, as where a vector ends up or how many degrees lie between two
// of them, and colours channel by channel. Euler angles are checked first against vectors worked
// out by hand; the later rotation tests then build their inputs from them. Float sines and cosines
// of quarter turns can miss exact zeros, hence the tolerance here.
void expectNear(const Vec3& got, const Vec3& want, const char* id) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << id;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << id;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << id;
}

float norm(const Quat& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

TEST(TurnMath, EulerAnglesTurnAboutTheNamedAxes) {
  struct Case {
    const char* id;
    Vec3 degrees;
    Vec3 in;
    Vec3 want;
  };
  // y up, z forward: a quarter turn about y takes +x to -z.
  const Case cases[] = {
      {"y 90", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"y 180", {0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
      {"y 180 keeps up", {0, 180, 0}, {0, 1, 0}, {0, 1, 0}},
      {"y 360 is none", {0, 360, 0}, {0.3f, 0.4f, 0.5f}, {0.3f, 0.4f, 0.5f}},
      {"x 90", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"z 90", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // Z first, then X, then Y.
      {"z then y", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {"x then y", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::euler(c.degrees);
    EXPECT_NEAR(norm(q), 1.f, 1e-6f) << c.id;
    // The two-axis rows tell the orders apart. For z then y, +x goes to +y and the y turn leaves
    // it there; with y first it would go to -z and the z turn would leave it at -z.
    expectNear(q.rotate(c.in), c.want, c.id);
  }
}

TEST(TurnMath, ProductAppliesTheRightFactorFirst) {
  const Quat quarterY = Quat::euler({0, 90, 0});
  const Quat quarterX = Quat::euler({90, 0, 0});
  EXPECT_LT(Quat::angle(quarterY * quarterY, Quat::euler({0, 180, 0})), 0.1f);
  // Two quarter turns from a face-up card land on the back side.
  EXPECT_LT(Quat::angle(Quat::euler({0, 180, 0}) * quarterY * quarterY, Quat{}), 0.1f);
  const Vec3 v{0, 1, 0};
  // Up separates the two products: x then y takes it to +z and on to +x, while y first leaves it
  // up and x then takes it to +z.
  expectNear((quarterY * quarterX).rotate(v), quarterY.rotate(quarterX.rotate(v)), "y after x");
  expectNear((quarterX * quarterY).rotate(v), quarterX.rotate(quarterY.rotate(v)), "x after y");
  EXPECT_GT(Quat::angle(quarterY * quarterX, quarterX * quarterY), 1.f) << "the product must not commute";
}

TEST(TurnMath, SlerpClampsItsFractionAndKeepsUnitLength) {
  const Quat from = Quat::euler({0, 180, 0});
  const Quat to = from * Quat::euler({0, 90, 0});
  struct Case {
    const char* id;
    float t;
    float wantDegreesFromStart;
  };
  const Case cases[] = {
      {"below 0", -0.5f, 0}, {"start", 0, 0},   {"a third", 1.f / 3.f, 30},
      {"half", 0.5f, 45},    {"end", 1, 90},    {"past the end", 1.0667f, 90},
      {"far past", 7, 90},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::slerp(from, to, c.t);
    EXPECT_NEAR(norm(q), 1.f, 1e-5f) << c.id;
    EXPECT_NEAR(Quat::angle(from, q), c.wantDegreesFromStart, 0.05f) << c.id;
    // The two angles must add up to 90, which places q on the arc between the ends. Unclamped, t =
    // 1.0667 would give 96 degrees from the start.
    EXPECT_NEAR(Quat::angle(q, to), 90 - c.wantDegreesFromStart, 0.05f) << c.id;
  }
}

TEST(TurnMath, SlerpTakesTheShortWayRound) {
  // The same rotation written with the opposite sign must not send the card the long way.
  const Quat a = Quat::euler({0, 350, 0});
  const Quat b = Quat::euler({0, 10, 0});
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  // Negating b flips the sign of its dot product with a, so one of the two targets needs the sign
  // correction. The short way from 350 to 10 has its middle at 0, the long way at 180.
  for (const Quat& target : {b, negB}) {
    const Quat mid = Quat::slerp(a, target, 0.5f);
    EXPECT_NEAR(Quat::angle(mid, Quat{}), 0.f, 0.05f);
  }
}

TEST(TurnMath, ColourLerpClampsItsFraction) {
  const Color white{1, 1, 1, 1};
  const Color clear{0, 0, 0, 0};
  struct Case {
    const char* id;
    float t;
    Color want;
  };
  const Case cases[] = {
      {"below 0", -1, white},
      {"start", 0, white},
      {"quarter", 0.25f, {0.75f, 0.75f, 0.75f, 0.75f}},
      {"end", 1, clear},
      {"past the end", 1.5f, clear},
  };
  // Without the clamp, t = -1 would give 2 in each channel and t = 1.5 would give -0.5.
  for (const Case& c : cases) {
    const Color got = Color::lerp(white, clear, c.t);
    EXPECT_FLOAT_EQ(got.r, c.want.r) << c.id;
    EXPECT_FLOAT_EQ(got.g, c.want.g) << c.id;
    EXPECT_FLOAT_EQ(got.b, c.want.b) << c.id;
    EXPECT_FLOAT_EQ(got.a, c.want.a) << c.id;
  }
  // Halves are exact in binary, so plain equality works here.
  const Color mixed = Color::lerp({1, 0, 0.5f, 1}, {0, 1, 0.5f, 0}, 0.5f);
  EXPECT_EQ(mixed, (Color{0.5f, 0.5f, 0.5f, 0.5f})) << "each channel on its own";
}

}  // namespace
