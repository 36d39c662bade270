#pragma once
// The game's real content with every page part included in the play scene
// (where the scene does not list them yet), copied once per test process to
// a temporary folder; and an engine loaded from it. The world part of the
// play scene is the belt's; the pages bring UIManager and the Start button.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {

const std::string& fullPlayContent();

// A headless engine on that content, seeded, quiet, with an in-memory store.
struct FullGame {
  explicit FullGame(unsigned long long seed = 1);
  // Loads the play scene directly (as the boot flow would reach it).
  bool loadPlayScene();
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.runFrame(1.f / 60.f);
  }
  engine::Engine engine;
  platform::HeadlessBackend* backend = nullptr;
  std::string error;  // why loading failed
};

}  // namespace testing_support
