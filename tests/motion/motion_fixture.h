#pragma once
// Shared by the motion component tests: a headless engine whose clock starts
// at 0 when the scene loads, stepping to absolute game times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/engine_fixture.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "motion/MotionProbe.h"

namespace testing_support {

class MotionTest : public EngineTest {
 protected:
  // Loads `objectsJson` (the inside of a scene's "objects" list) plus a probe object "probe".
  void load(const std::string& objectsJson) {
    addScene("motion", R"({"objects":[{"id":"probe","components":[{"type":"MotionProbe"}]},)" + objectsJson + "]}");
    ASSERT_TRUE(start());
  }
  // Steps whole frames until `seconds` of game time have passed since the load.
  void stepTo(double seconds) {
    while (engine.time().time + 1e-6 < seconds) step();
  }
  double now() const { return engine.time().time; }

  template <class T>
  T& the(const std::string& object) {
    T* c = component<T>(object);
    EXPECT_NE(c, nullptr) << object << " has no such component";
    return *c;
  }
  MotionProbe& probe() { return the<MotionProbe>("probe"); }
  engine::Tweens& tweens() { return engine::Tweens::of(engine); }
  bool isTweening(const std::string& object) { return tweens().isTweening(*find(object)); }

  // The z angle in (-180, 180].
  float zAngle(const std::string& object) {
    float z = find(object)->transform().localEulerAngles().z;
    if (z > 180.f) z -= 360.f;
    return z;
  }
};

}  // namespace testing_support
