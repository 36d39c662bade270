#pragma once
// The monkey: random player input through the real controls, for soaking
// the game. Each event is one of: a tap on a control that shows, is
// interactable and is the top-most thing under its centre (pointer placed,
// pressed, released a few frames later); a hold anywhere on the canvas and a
// later release; a pointer move; the back key; a clock move forwards or
// back; the rewarded video's availability switched; and, while the game
// shows a video, one of its outcomes played out over the next events
// (watched to the reward, skipped, failed to show, rewarded after closing,
// an event out of order). Between events it waits a random number of
// frames, sometimes long enough for a level to play out. The only control it
// leaves alone is the one that quits the game: a quit would end the soak.
// It draws from its own generator, so the game's draws stay the game's.
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/math.h"
#include "services/sdk/DesktopAdMediation.h"

namespace engine {
class Engine;
}

namespace app {

class InputLog;

struct MonkeySettings {
  std::uint64_t seed = 1;
  long events = 1000;
};

class Monkey {
 public:
  Monkey(engine::Engine& engine, InputLog& input, MonkeySettings settings);
  // Once after every frame: plays the next event when its wait is over.
  void afterFrame();
  bool done() const { return played_ >= settings_.events && !tapHeld_; }
  long played() const { return played_; }

 private:
  using VideoEvent = sdk::DesktopAdMediation::VideoEvent;

  void playOne();
  bool tapControl();
  void holdSomewhere();
  void moveClock();
  void startVideoOutcome();
  int below(int n);
  bool chance(double p);
  std::vector<engine::Vec2> tapTargets() const;
  bool quitsAt(engine::Vec2 point) const;

  engine::Engine& engine_;
  InputLog& input_;
  MonkeySettings settings_;
  std::mt19937_64 rng_;
  long played_ = 0;
  int wait_ = 0;
  bool held_ = false;
  bool tapHeld_ = false;  // a tap's press waits for its release
  int releaseIn_ = 0;
  std::deque<VideoEvent> videoSteps_;  // the rest of the outcome being played
};

}  // namespace app
