#pragma once
// What must hold after every input, whatever the player does: checked by the
// monkey soak and by the replay of its recordings.
//   - a scene is active;
//   - the stored coins and level index stay within 0 and the counters' cap;
//   - the level shown is 1 or more;
//   - a run has at most one outcome: once its completion page showed, neither
//     the continue offer nor the game-over page shows in the same run (and
//     the other way round for the game-over page);
//   - no page is open twice: at most one of the level end's bonus and
//     announcement pages shows, the completion and game-over pages never
//     together.
#include <string>

#include "engine/ref.h"

namespace engine {
class Engine;
}
class UIManager;

namespace app {

class Invariants {
 public:
  explicit Invariants(engine::Engine& engine) : engine_(engine) {}
  // "" or the one sentence saying what broke.
  std::string check();

 private:
  std::string checkRun(UIManager& ui);
  std::string checkPages(UIManager& ui);

  engine::Engine& engine_;
  engine::Ref<UIManager> run_;  // the flow of the run followed; a new one starts a new run
  bool completed_ = false;
  bool gameOver_ = false;
};

}  // namespace app
