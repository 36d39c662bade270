#pragma once
// A small play scene for the belt's tests: the spawner, level list, pool,
// one character whose smashing collider the tests move by hand (its animator
// has no clips, so the "Hit" flag only records), a destroy point at x = -6,
// the bonus crate, the flow's UIManager with the pages the belt looks at,
// a fruit tracker asking for oranges, and templates of every item kind.
// Frames are 1/60 s; physics steps are 0.02 s.
#include <string>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "flow/UIManager.h"
#include "gameplay/BeltObject.h"
#include "gameplay/GamePlayManager.h"

namespace testing_support {

class PlaySceneTest : public EngineTest {
 protected:
  // One level record as JSON; `fields` (",\"TargetScore\":5"...) override the defaults.
  static std::string level(const std::string& fields = "");
  // Builds the scene with these records (default: two plain levels) and starts it.
  void startPlay(const std::string& levelsJson = "", const std::string& extraObjects = "");

  GamePlayManager& spawner() { return *GamePlayManager::Instance.get(); }
  UIManager& ui() { return *UIManager::Instance.get(); }
  engine::Animator& anim() { return *spawner().PlayerAnim.get(); }

  // A pooled copy of a template, placed on the belt at (x, 0.5) and activated.
  engine::SceneObject& put(const std::string& templateName, float x);
  BeltObject& belt(engine::SceneObject& item) { return *item.getComponent<BeltObject>(); }
  // Moves the smashing collider down onto the belt (over x = 0) or up out of reach.
  void hammerDown();
  void hammerUp();
  // Hammer down, one physics step, hammer up, one physics step.
  void strike();
  bool showing(const std::string& objectName);
  int recorded(const std::string& kind) { return static_cast<int>(engine.recorder().ofKind(kind).size()); }
};

}  // namespace testing_support
