#include "app/run_hooks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/autoplay.h"
#include "app/belt_watch.h"
#include "app/invariants.h"
#include "app/monkey.h"
#include "app/player_models.h"
#include "app/replay.h"
#include "app/state_trail.h"
#include "engine/engine.h"
#include "engine/recorder.h"
#include "state/GameManager.h"

namespace app {

// What --stats and --autoplay keep between frames.
struct RunHooks::State {
  explicit State(engine::Engine& e) : watch(e) {}
  BeltWatch watch;
  std::optional<Autoplay> bot;
  std::optional<StateTrail> trail;
  // Wall time of the frames measured: from the end of the first frame to the
  // end of the last, leaving out frames in which a scene was loaded.
  std::chrono::steady_clock::time_point last;
  bool measuring = false;
  const engine::Scene* scene = nullptr;
  double wallSeconds = 0;
  long measuredFrames = 0;
  std::vector<float> frameMicros;  // each measured frame, for the distribution
};

namespace {
// Soak and hashed runs play the same on any day: their clock starts at 2026-01-01 12:00.
constexpr std::int64_t kFixedClockStart = 639'028'656'000'000'000;

// The q-quantile (0..1) of the frame times, by rank; 0 without frames.
double quantile(std::vector<float> micros, double q) {
  if (micros.empty()) return 0;
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1) + 0.5);
  std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(rank), micros.end());
  return micros[rank];
}
}  // namespace
// What --monkey, --record and --replay keep: the input log, the monkey, the
// invariants and how far a replay has got.
struct RunHooks::Replaying {
  Replaying(engine::Engine& e, const Options& o)
      : input(e, !o.replaying), invariants(e), checking(o.monkey || (o.replaying && o.replaying->checksInvariants())) {}
  InputLog input;
  Invariants invariants;
  bool checking;
  std::optional<Monkey> monkey;
  Recording recording;   // header and the end of the run being recorded
  std::size_t next = 0;  // the replayed event to apply next
  std::string broken;    // the first invariant that broke, or why the replay could not go on
  bool replayFailed = false;
};

RunHooks::RunHooks(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {
  if (options.monkey || !options.record.empty() || options.replaying) {
    // A run that must repeat exactly: a fresh store, a clock that moves with the frames.
    engine.setPrefs(engine::Prefs::inMemory());
    engine.log().setEcho(false);
    const std::int64_t clock = options.replaying ? std::stoll(options.replaying->header["clock"].get<std::string>())
                               : options.monkey  ? kFixedClockStart
                                                 : engine.app().localTicks();
    engine.app().followGameTime(clock);
    replay_ = std::make_unique<Replaying>(engine, options);
    replay_->recording.header = options.replaying ? options.replaying->header : recordingHeader(options, clock);
    if (options.monkey) replay_->monkey.emplace(engine, replay_->input, MonkeySettings{options.seed, options.events});
  }
  // Only the driver reads the recorded platform calls and the log back;
  // elsewhere both lists would grow for as long as the game runs.
  if (!options.driver) {
    engine.recorder().setKeeping(false);
    engine.log().setKeeping(false);
  }
  if (!options.autoplay && !options.stats && !options.stateHash) return;
  state_ = std::make_unique<State>(engine);
  if (options.stateHash) {
    // The hash is kept in the repository: it must not depend on the day it is taken.
    if (!replay_) engine.app().followGameTime(kFixedClockStart);
    if (options.prefsFile.empty()) engine.setPrefs(engine::Prefs::inMemory());
    state_->trail.emplace(engine, state_->watch, options.stateLines);
  }
  if (options.autoplay) {
    // The bot's lines are the report; the game's own debug lines in between
    // (a count per smash) would bury them.
    engine.log().setEcho(false);
    // The bot plays on a scratch store unless one is named, so the player's
    // progress is untouched and a seeded run repeats exactly.
    if (options.prefsFile.empty()) engine.setPrefs(engine::Prefs::inMemory());
    AutoplaySettings s;
    s.seed = options.seed;
    if (const PlayerModel* model = findPlayerModel(options.balance.model)) s = withModel(s, *model);
    if (replay_) s.press = [this](engine::Button& b) { return replay_->input.click(b); };
    // With a frame count and no attempt count the bot plays on until the run ends.
    s.attempts = options.levels.value_or(options.frames ? 0 : 1);
    state_->bot.emplace(engine, state_->watch, s);
  }
}

RunHooks::~RunHooks() = default;

long RunHooks::defaultFrameLimit(bool windowed) const {
  // The monkey ends after its inputs, a replay at its recorded end.
  if (windowed || options_.autoplay || options_.monkey || options_.replaying) return -1;
  // The headless demo: a minute of play at the fixed frame time.
  return static_cast<long>(60.f / options_.frameSeconds);
}

void RunHooks::afterFrame() {
  if (state_) afterFrameWatched();
  if (!replay_) return;
  Replaying& r = *replay_;
  if (const Recording* played = options_.replaying.get()) {
    const std::int64_t frame = engine_.time().frameCount;
    for (; r.next < played->events.size() && played->events[r.next]["frame"].get<std::int64_t>() <= frame; ++r.next)
      if (std::string error; !r.input.apply(played->events[r.next], error)) {
        r.broken = "the replay could not go on at frame " + std::to_string(frame) + ": " + error;
        r.replayFailed = true;
        return;
      }
  }
  if (r.monkey) r.monkey->afterFrame();
  if (r.checking && r.broken.empty()) {
    r.broken = r.invariants.check();
    if (!r.broken.empty() && r.monkey) r.broken += " (after event " + std::to_string(r.monkey->played()) + ")";
  }
}

void RunHooks::afterFrameWatched() {
  State& s = *state_;
  const auto now = std::chrono::steady_clock::now();
  const engine::Scene* scene = engine_.activeScene();
  if (s.measuring && scene == s.scene) {
    const double seconds = std::chrono::duration<double>(now - s.last).count();
    s.wallSeconds += seconds;
    ++s.measuredFrames;
    if (options_.stats) s.frameMicros.push_back(static_cast<float>(seconds * 1e6));
  }
  s.measuring = true;
  s.scene = scene;
  s.watch.observe();
  if (s.bot) s.bot->afterFrame();
  if (s.trail) s.trail->afterFrame();
  s.last = now;
}

bool RunHooks::finished() const {
  if (state_ && state_->bot && state_->bot->finished()) return true;
  if (!replay_) return false;
  if (!replay_->broken.empty() || (replay_->monkey && replay_->monkey->done())) return true;
  return options_.replaying && engine_.time().frameCount >= options_.replaying->endFrame;
}

int RunHooks::atExit(long frames, double wallSeconds) {
  if (state_ && state_->bot) state_->bot->atExit();
  int status = replay_ ? finishReplaying() : 0;
  if (state_ && state_->trail) {
    const StateTrail& trail = *state_->trail;
    std::fprintf(stderr, "smashbelt: state hash %s over %ld seconds of game time\n", trail.hash().c_str(),
                 trail.seconds());
    if (!trail.linesWritten()) {
      std::fprintf(stderr, "smashbelt: cannot write the state lines to %s\n", options_.stateLines.c_str());
      status = 1;
    }
  }
  if (options_.stats && state_) {
    const State& s = *state_;
    const BeltWatch::Totals& t = s.watch.totals();
    const double fps = s.wallSeconds > 0 ? static_cast<double>(s.measuredFrames) / s.wallSeconds : 0;
    const double meanLife = t.releases > 0 ? static_cast<double>(t.lifeFrames) / static_cast<double>(t.releases) : 0;
    std::fprintf(stderr,
                 "frames=%ld wall_s=%.4f fps=%.0f spawns=%ld smashes=%ld created=%ld peak_active=%ld releases=%ld "
                 "mean_life_frames=%.1f p50_us=%.2f p99_us=%.2f max_us=%.2f\n",
                 frames, s.wallSeconds, fps, t.spawns, t.smashes, t.created, t.peakActive, t.releases, meanLife,
                 quantile(s.frameMicros, 0.5), quantile(s.frameMicros, 0.99), quantile(s.frameMicros, 1.0));
    if (const std::string render = engine_.backend().renderStats(); !render.empty())
      std::fprintf(stderr, "%s\n", render.c_str());
    return status;
  }
  if (options_.frames || options_.autoplay || replay_) return status;
  const engine::Scene* scene = engine_.activeScene();
  std::fprintf(stderr, "smashbelt: %ld frames, %.1f s of game time, scene \"%s\", %.3f s wall\n", frames,
               engine_.time().time, scene ? scene->name.c_str() : "-", wallSeconds);
  return status;
}

int RunHooks::finishReplaying() {
  Replaying& r = *replay_;
  const std::string hash = stateHash(engine_);
  const std::int64_t frame = engine_.time().frameCount;
  if (const Recording* played = options_.replaying.get()) {
    if (r.replayFailed) {
      std::fprintf(stderr, "smashbelt: %s\n", r.broken.c_str());
      return 1;
    }
    if (!r.broken.empty())
      std::fprintf(stderr, "smashbelt: replay: at frame %lld: %s\n", static_cast<long long>(frame), r.broken.c_str());
    if (hash != played->hash || frame != played->endFrame) {
      std::fprintf(stderr,
                   "smashbelt: replay: the state differs at the end: recorded hash %s at frame %lld, replayed hash %s "
                   "at frame %lld\n",
                   played->hash.c_str(), static_cast<long long>(played->endFrame), hash.c_str(),
                   static_cast<long long>(frame));
      return 1;
    }
    std::fprintf(stderr, "smashbelt: replay: %lld frames, %zu inputs, state hash %s as recorded\n",
                 static_cast<long long>(frame), played->events.size(), hash.c_str());
    return r.broken.empty() ? 0 : 1;
  }
  r.recording.events = r.input.events();
  r.recording.endFrame = frame;
  r.recording.hash = hash;
  r.recording.endNote = r.broken;
  std::string file = options_.record;
  // A failure is kept whether or not a recording was asked for: one command reproduces it.
  if (file.empty() && !r.broken.empty()) file = "smashbelt-monkey-seed" + std::to_string(options_.seed) + ".replay";
  std::string error;
  if (!file.empty() && !writeRecording(file, r.recording, error)) {
    std::fprintf(stderr, "smashbelt: %s\n", error.c_str());
    return 1;
  }
  if (!r.broken.empty()) {
    std::fprintf(stderr,
                 "smashbelt: monkey: seed %llu, frame %lld: %s\nsmashbelt: to reproduce: smashbelt --replay %s\n",
                 options_.seed, static_cast<long long>(frame), r.broken.c_str(), file.c_str());
    return 1;
  }
  if (r.monkey)
    std::fprintf(stderr,
                 "smashbelt: monkey: seed %llu, %ld events, %lld frames, every invariant held (stored level index %d, "
                 "coins %d); state hash %s\n",
                 options_.seed, r.monkey->played(), static_cast<long long>(frame), GameManager::CurrentLevel(),
                 GameManager::TotalCoins(), hash.c_str());
  return 0;
}

}  // namespace app
