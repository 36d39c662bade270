#pragma once
// A small play scene for the flow tests: the sound player, a spawner with
// four level records and two characters, and a UIManager wired to plain
// pages, labels, images and buttons. Prefs set before start() are what the
// start-up sequence reads.
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "flow/UIManager.h"
#include "gameplay/GamePlayManager.h"

namespace flow_testing {

class FlowTest : public testing_support::EngineTest {
 protected:
  // Builds the scene; `extraObjects` is appended to its object list (JSON
  // objects separated by commas, without the brackets).
  void build(const std::string& extraObjects = "");
  // build() + start() + one frame, so every start-up step has run.
  void startScene(const std::string& extraObjects = "");

  UIManager& ui() const { return *UIManager::Instance.get(); }
  GamePlayManager& spawner() const { return *GamePlayManager::Instance.get(); }
  engine::Prefs& prefs() { return engine.prefs(); }

  bool isShown(const std::string& name);
  std::string text(const std::string& name);
  float fill(const std::string& name);
  // Content names of the one-shots played since event index `since`.
  std::vector<std::string> oneShots(std::size_t since = 0);
  std::size_t eventCount() { return engine.recorder().events().size(); }
  // Holds or releases the primary pointer from the next frame on.
  void hold(bool held) { backend->setPointerHeld(held); }
};

}  // namespace flow_testing
