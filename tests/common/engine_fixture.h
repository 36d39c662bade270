#pragma once
// The least engine a test needs: headless backend, fixed 1/60 s frames,
// seeded random, in-memory store, log kept quiet (tests read it instead).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine.log().setEcho(false);
    auto b = std::make_unique<platform::HeadlessBackend>(1.f / 60.f);
    backend = b.get();
    engine.setBackend(std::move(b));
    engine.random().seed(7);
  }

  // Adds a scene given as content JSON text (`{"objects":[...]}`) to the
  // build list under `name`; templates are `name -> object JSON text`.
  void addScene(const std::string& name, const std::string& json);
  void addTemplate(const std::string& name, const std::string& json);
  // Builds templates and loads build index `index` at once; fails the test on error.
  ::testing::AssertionResult start(int index = 0);
  // Same, returning the loader's message instead of failing.
  std::string startError(int index = 0);

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.runFrame(1.f / 60.f);
  }
  // Steps until `seconds` of game time have passed (ceil to whole frames).
  void stepSeconds(float seconds);

  // Finds an object by name anywhere in the loaded scenes (first in hierarchy order).
  engine::SceneObject* find(const std::string& name);
  template <class T>
  T* component(const std::string& objectName) {
    engine::SceneObject* o = find(objectName);
    return o ? o->getComponent<T>() : nullptr;
  }
  // Log lines written since the test began.
  std::string logText() const;

  engine::Engine engine;
  platform::HeadlessBackend* backend = nullptr;

 private:
  std::vector<std::string> buildList_;
};

}  // namespace testing_support
