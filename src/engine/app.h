#pragma once
// Application services: addresses, quitting, product name, the default
// vibration and the local wall clock. Every call is recorded, but for the
// impacts, which only change what the window shows.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;

class App {
 public:
  explicit App(Engine& engine) : engine_(engine) {}

  // Opens an address in the browser or store; recorded as "open_url". The
  // desktop hands it to the system opener as one argument, never via a shell.
  void openURL(const std::string& url);
  // The platform could not open an address it was given (no browser or
  // store, or the address was refused); the pages show a short notice.
  void linkFailed() { ++linkFailures_; }
  std::uint64_t linkFailures() const { return linkFailures_; }
  void quit();
  bool quitRequested() const { return quit_; }
  const std::string& productName() const { return productName_; }
  void setProductName(std::string name) { productName_ = std::move(name); }
  // The platform's single default vibration; recorded as "vibrate". While
  // the player's vibration switch is off it does nothing and records nothing.
  void vibrate();
  // A smash's camera kick (`strength` 1 for a plain one, more as the booster rises).
  void kickCamera(float strength);
  // An obstacle's blow: a kick, a red flash and a few frames of held picture.
  void obstacleBlow();
  // The player's vibration switch, on at launch; the game sets it from its
  // stored setting. Kept by the engine, so it outlives scene loads.
  void setVibrationEnabled(bool on) { vibrationEnabled_ = on; }
  bool vibrationEnabled() const { return vibrationEnabled_; }

  // Local wall-clock time in 100 ns ticks since 0001-01-01 00:00 (local time).
  std::int64_t localTicks() const;
  // The driver moves the clock: an offset added to the system clock.
  void advanceClock(std::int64_t ticks) { clockOffsetTicks_ += ticks; }
  void setClock(std::int64_t ticks);
  // Recorded, replayed and soak runs: the clock starts at `startTicks` and moves with the
  // game's unscaled time instead of the wall, so the store's timestamps repeat exactly.
  void followGameTime(std::int64_t startTicks) {
    followsGameTime_ = true;
    gameClockStart_ = startTicks;
  }

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // The last tick of 9999-12-31: clocks stay within years 1 to 9999, so tick sums cannot overflow.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

 private:
  Engine& engine_;
  bool quit_ = false;
  std::uint64_t linkFailures_ = 0;
  bool vibrationEnabled_ = true;
  std::string productName_ = "smashbelt";
  std::int64_t clockOffsetTicks_ = 0;
  bool followsGameTime_ = false;
  std::int64_t gameClockStart_ = 0;
  std::int64_t baseTicks() const;
};

// Starts a program with arguments, detached, without a shell. False when it
// could not start. `onExit`, when given, hears its exit status (on a thread
// of its own; 0 for success). `environment` (null-terminated) replaces the
// process's own when given.
bool spawnDetached(const std::string& program, const std::string& argument,
                   std::function<void(int exitStatus)> onExit = {}, char* const* environment = nullptr);

}  // namespace engine
