#pragma once
// A seeded run's course, one line per second of game time: the scene, the
// stored level and coins, the belt's counts and where each item out on it
// is, in whole hundredths. The lines fold into one hash, printed at exit, so
// a run that plays differently on another build or after a change shows as a
// different hash (tests/data/determinism.hash keeps the accepted one). Only
// what a player sees goes in, never addresses or pool order, so the hash
// moves with behaviour and not with memory layout.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class BeltWatch;

class StateTrail {
 public:
  // `linesFile`: also write each second's line there ("" writes none), to
  // find the first second at which two runs part.
  StateTrail(engine::Engine& engine, const BeltWatch& watch, const std::string& linesFile);
  ~StateTrail();
  StateTrail(const StateTrail&) = delete;
  StateTrail& operator=(const StateTrail&) = delete;

  // After every frame (and after the watch has looked): notes each whole
  // second of game time the frame has passed.
  void afterFrame();
  // 16 hex digits over the seconds noted so far.
  std::string hash() const;
  long seconds() const { return seconds_; }
  bool linesWritten() const { return linesOk_; }

  // The line for this moment, as it goes into the hash.
  std::string describe() const;

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  engine::Engine& engine_;
  const BeltWatch& watch_;
  std::unique_ptr<std::FILE, FileCloser> lines_;
  bool linesOk_ = true;
  long seconds_ = 0;  // whole seconds of game time noted
  std::uint64_t hash_;
};

}  // namespace app
