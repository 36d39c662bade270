/*
 * Feeds content given as JSON text to an in-process engine and drives it frame by frame. Scenes
 * and templates have to be added before start or startError, which turn them into a loaded scene;
 * stepSeconds, find and logText then act on that same engine.
 */
#include "common/engine_fixture.h"

#include <cmath>

#include "engine/content.h"

namespace testing_support {

void EngineTest::addScene(const std::string& name, const std::string& json) {
  buildList_.push_back(name);
  engine.content().addScene(engine::SceneDef{name, "scenes/" + name + ".json", nlohmann::json::parse(json)});
  engine.content().setBuildList(buildList_);
}

void EngineTest::addTemplate(const std::string& name, const std::string& json) {
  engine.content().addTemplate(name, nlohmann::json::parse(json));
}

std::string EngineTest::startError(int index) {
  std::string error;
  if (!engine.content().buildTemplates(engine.world(), error)) return error;
  if (!engine.content().validateAll(engine.world(), error)) return error;
  // Marks the log's end first, so that the message returned on failure comes from this load and
  // not from an earlier line.
  const std::size_t before = engine.log().lines().size();
  if (!engine.loadSceneNow(index)) {
    auto lines = engine.log().since(before);
    return lines.empty() ? "load failed" : lines.back();
  }
  return "";
}

::testing::AssertionResult EngineTest::start(int index) {
  const std::string error = startError(index);
  if (error.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}

void EngineTest::stepSeconds(float seconds) {
  // The small subtraction keeps float rounding just above a whole count from costing an extra
  // frame: 0.5 gives 30, 0.51 gives 31.
  const int frames = static_cast<int>(std::ceil(seconds * 60.f - 1e-4f));
  step(frames);
}

engine::SceneObject* EngineTest::find(const std::string& name) {
  engine::SceneObject* found = nullptr;
  engine.world().forEachObject([&](engine::SceneObject& o) {
    if (o.name() != name) return true;
    found = &o;
    return false;
  });
  return found;
}

std::string EngineTest::logText() const {
  std::string s;
  for (const auto& l : engine.log().lines()) s += l + "\n";
  return s;
}

}  // namespace testing_support
