#pragma once
// A bot that plays the play scene the way a person would. It only looks at
// what is on screen (the items on the belt: where they are, how fast they
// move, what kind their tag says; whether the character is stunned; which
// page shows) and only acts through the pointer and the buttons:
//   - on the menu it presses "Start" (while the flow has no Start button it
//     starts the level as that button will);
//   - while playing it holds the finger down, and lets go before an
//     obstacle or a stun hazard passes under the hammer; it reacts no faster
//     than `reactionSeconds`: what it decides on seeing a frame reaches the
//     pointer that much later, so it judges from where items will be;
//   - like a person it sometimes overlooks a hazard (`slipChance`, drawn
//     from its own generator, so the game's draws stay the game's);
//   - when play stops it presses the unlock popup's button if that popup
//     shows, waits for the end pages, reports the attempt (a level the game
//     stored as completed meanwhile counts as won), and reloads the play
//     scene for the next attempt.
// One line per attempt goes to stderr (see Attempt::line).
#include <cstdint>
#include <cstddef>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "app/belt_watch.h"
#include "engine/ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

struct AutoplaySettings {
  std::uint64_t seed = 1;
  float reactionSeconds = 0.15f;
  float slipChance = 0.1f;          // per hazard: overlooked entirely
  int attempts = 1;                 // stop after this many; 0 plays on until the run ends
  float menuSeconds = 0.5f;         // a look at the menu before pressing Start
  float afterSeconds = 8.0f;        // results and end pages before the next attempt
  float sceneWaitSeconds = 20.0f;   // how long the boot flow may take to reach the play scene
  bool print = true;                // the per-attempt lines on stderr
};

struct Attempt {
  int level = 0;  // the number shown to the player: stored index + 1
  bool won = false;
  std::string how;  // "at the checker box", "crate broken", "hit an obstacle", ...
  int score = 0;
  int target = 0;
  long items = 0;   // spawned this attempt
  double seconds = 0;
  long smashes = 0, coinPots = 0, stuns = 0;
  std::string line() const;
};

class Autoplay {
 public:
  Autoplay(engine::Engine& engine, BeltWatch& watch, AutoplaySettings settings);

  // Once after every frame, after the watch has observed it.
  void afterFrame();
  bool finished() const { return finished_; }
  // Reports an attempt the end of the run cut short.
  void atExit();
  const std::vector<Attempt>& attempts() const { return done_; }

 private:
  enum class Phase { WaitScene, Menu, Playing, After };
  struct Plan {
    double at;
    bool held;
  };

  double now() const;
  void waitForScene();
  void pressStart();
  void beginAttempt();
  void play();
  void endAttempt();
  void afterPlay();
  void report();
  bool dangerAhead(double lookAheadSeconds);
  void setPointer(bool held);
  bool overlooks(std::size_t item);

  engine::Engine& engine_;
  BeltWatch& watch_;
  AutoplaySettings settings_;
  std::mt19937_64 rng_;
  Phase phase_ = Phase::WaitScene;
  double phaseSince_ = 0;
  engine::Ref<GamePlayManager> playing_;  // the spawner of the current attempt
  engine::Ref<GamePlayManager> lastPlayed_;
  engine::Ref<engine::SceneObject> smasher_;
  float smasherHalfWidth_ = 0.7f;
  std::deque<Plan> plans_;
  bool planned_ = false;     // the last decision (held or not)
  bool pointerHeld_ = false;
  std::vector<signed char> judged_;  // per watched item: 0 not yet seen, 1 noticed, 2 overlooked
  std::vector<std::size_t> seenHazards_;  // hazards out last frame
  long obstacleHitsSeen_ = 0;
  bool wasStunned_ = false;
  bool obstacleHit_ = false;
  Attempt current_;
  BeltWatch::Totals atStart_;
  double startedAt_ = 0;
  double checkerReachedAt_ = -1;
  std::vector<Attempt> done_;
  bool finished_ = false;
  bool reportedNoFlow_ = false;
  int sceneLoadTries_ = 0;
};

}  // namespace app
