#pragma once
// A bot that plays the play scene the way a person would. It only looks at
// what is on screen (the items on the belt: where they are, how fast they
// move, what kind their tag says; whether the character is stunned; which
// page shows) and only acts through the pointer and the buttons:
//   - on the menu it accepts the first-launch terms, dismisses a popup left
//     over and presses "Start" (in a scene without the game flow it starts
//     the level as that button would);
//   - while playing it holds the finger down, and lets go before an
//     obstacle or a stun hazard passes under the hammer; it reacts no faster
//     than `reactionSeconds`: what it decides on seeing a frame reaches the
//     pointer that much later, so it judges from where items will be;
//   - like a person it sometimes overlooks a hazard (`slipChance`), lets go
//     late (`lateReleaseChance`) or presses again before the hazard has
//     passed (`earlyHoldChance`), each slip drawn from its own generator, so
//     the game's draws stay the game's and a seed repeats exactly;
//   - when play stops it goes through whatever the flow shows (see
//     flow_screens.h): the unlock popup, the character popup ("Later"), the
//     bonus panels, the continue offer ("No thanks"), the game-over page
//     ("Retry") and the completion page (its next-level control). The attempt
//     ends when one of those controls reloads the scene; a level the game
//     stored as completed meanwhile counts as won.
// One line per attempt goes to stderr (see Attempt::line), and a summary at
// exit: levels won, coins earned (the change of the store's "Coins"), game
// time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/belt_watch.h"
#include "app/flow_screens.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

struct AutoplaySettings {
  std::uint64_t seed = 1;
  float reactionSeconds = 0.15f;
  float slipChance = 0.1f;      // per hazard: overlooked entirely
  float lateReleaseChance = 0;  // per release: the finger lifts late
  float earlyHoldChance = 0;    // per press after a hazard: the finger comes down early
  // How much late or early a slip of timing is, as a share of the reaction
  // time: drawn evenly between the two bounds.
  float timingSlipLow = 0.5f, timingSlipHigh = 1.0f;
  // Stop as soon as the level's outcome is settled (the level stored as
  // completed, or the continue offer or game-over page up) instead of going
  // on through the flow's pages.
  bool stopAtOutcome = false;
  int attempts = 1;                // stop after this many; 0 plays on until the run ends
  float menuSeconds = 0.5f;        // a look at the menu before pressing Start
  float afterSeconds = 8.0f;       // in a scene without the flow: the wait before reloading it
  float sceneWaitSeconds = 20.0f;  // how long the boot flow may take to reach the play scene
  bool print = true;               // the per-attempt lines on stderr
  // How a control is pressed; unset, Button::click. A recorded run logs the press here.
  std::function<bool(engine::Button&)> press;
};

struct Attempt {
  int level = 0;  // the number shown to the player: stored index + 1
  bool won = false;
  std::string how;  // "at the checker box", "crate broken", "hit an obstacle", ...
  int score = 0;
  int target = 0;
  long items = 0;  // spawned this attempt
  double seconds = 0;
  long smashes = 0, coinPots = 0, stuns = 0;
  long coins = 0;  // the change of the stored coins since the previous attempt ended
  std::string line() const;
};

class Autoplay {
 public:
  Autoplay(engine::Engine& engine, BeltWatch& watch, AutoplaySettings settings);

  // Once after every frame, after the watch has observed it.
  void afterFrame();
  bool finished() const { return finished_; }
  // Reports an attempt the end of the run cut short, and prints the summary.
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
  void atMenu();
  void startWithoutFlow(GamePlayManager& spawner);
  ScreenChoice look();
  bool pressWhenReady(const ScreenChoice& top);
  bool stuck(const ScreenChoice& top);
  void beginAttempt();
  void play();
  void endAttempt();
  void afterPlay();
  void report();
  bool dangerAhead(double lookAheadSeconds);
  void setPointer(bool held);
  bool overlooks(std::size_t item);
  double uniform();
  double timingSlip(bool holding);
  bool outcomeSettled();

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
  bool planned_ = false;  // the last decision (held or not)
  bool pointerHeld_ = false;
  std::vector<signed char> judged_;       // per watched item: 0 not yet seen, 1 noticed, 2 overlooked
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
  Screen seen_ = Screen::None;  // the top screen at the last look, and since when
  double seenSince_ = 0;
  std::vector<engine::Ref<engine::Button>> pressedHere_;  // pressed while this screen showed
  double lastPress_ = 0;
  long coinsAtReport_ = 0;
  bool coinsKnown_ = false;
};

}  // namespace app
