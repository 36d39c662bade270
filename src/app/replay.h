#pragma once
// Record and replay. A recording is the player's input of one run as it
// reached the game (pointer, position and back key at the headless
// backend, and the few inputs that do not pass through it: a control pressed
// by the bot, a clock move, a rewarded video's availability and events),
// each with the frame after which it came, plus the seed and options the run
// started with and a hash of the state it ended in. Replaying it needs
// neither the bot nor the monkey, so a replay stays valid when their logic
// changes. The file format is in docs/replay.md.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "platform/headless/headless_backend.h"
#include "services/sdk/DesktopAdMediation.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace app {

struct Recording {
  nlohmann::json header;               // {"smashbelt":"replay","version":1,"seed":...}
  std::vector<nlohmann::json> events;  // {"frame":F,"op":...}
  std::int64_t endFrame = 0;
  std::string hash;     // stateHash at the end
  std::string endNote;  // why the run ended early: a broken invariant, or empty
  bool checksInvariants() const { return header.value("mode", "") == "monkey"; }
};

// "" or the one sentence on a combination of options these runs cannot honour.
std::string checkReplayOptions(const Options& options);
// Reads options.replay into options.replaying and takes the recorded run's
// options (seed, frame time, overrides, content folder unless one is given).
// "" or the one message naming the file, the line and what is wrong there.
std::string loadReplay(Options& options);
// The first line of a recording of a run started with these options.
nlohmann::json recordingHeader(const Options& options, std::int64_t clockStartTicks);
bool writeRecording(const std::string& file, const Recording& recording, std::string& error);

// FNV-1a over `text` and a separator after it, so "ab"+"c" and "a"+"bc" differ.
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;
void hashText(std::uint64_t& h, std::string_view text);

// 16 hex digits over the store's values and the engine's frame count, game
// time, scene and score: equal for equal runs on any build of the game.
std::string stateHash(engine::Engine& engine);

// Logs each input as it reaches the game; plays logged inputs back.
class InputLog : public platform::ScriptListener {
 public:
  // `listen`: log what is scripted at the headless backend (not while replaying).
  InputLog(engine::Engine& engine, bool listen);
  ~InputLog() override;
  InputLog(const InputLog&) = delete;
  InputLog& operator=(const InputLog&) = delete;

  // The inputs that do not pass through the backend: each acts and is logged.
  bool click(engine::Button& button);
  // False when the move would take the clock outside years 1 to 9999 (nothing moves then).
  bool moveClock(std::int64_t ticks);
  // False when the ad SDK in use is not the desktop one.
  bool setAdAvailable(bool available);
  bool raiseAd(sdk::DesktopAdMediation::VideoEvent event);

  // Plays one logged input back; false with `error` when the run has nothing it names.
  bool apply(const nlohmann::json& event, std::string& error);
  const std::vector<nlohmann::json>& events() const { return events_; }

  void pointerScripted(bool held) override;
  void positionScripted(engine::Vec2 canvasPoint) override;
  void backScripted() override;

 private:
  void log(nlohmann::json event);

  engine::Engine& engine_;
  platform::HeadlessBackend* backend_ = nullptr;  // the one listened to
  std::vector<nlohmann::json> events_;
};

}  // namespace app
