#include "app/run_hooks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/autoplay.h"
#include "app/belt_watch.h"
#include "app/player_models.h"
#include "engine/engine.h"

namespace app {

// What --stats and --autoplay keep between frames.
struct RunHooks::State {
  explicit State(engine::Engine& e) : watch(e) {}
  BeltWatch watch;
  std::optional<Autoplay> bot;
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
// The q-quantile (0..1) of the frame times, by rank; 0 without frames.
double quantile(std::vector<float> micros, double q) {
  if (micros.empty()) return 0;
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1) + 0.5);
  std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(rank), micros.end());
  return micros[rank];
}
}  // namespace

RunHooks::RunHooks(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {
  // Only the driver reads the recorded platform calls and the log back;
  // elsewhere both lists would grow for as long as the game runs.
  if (!options.driver) {
    engine.recorder().setKeeping(false);
    engine.log().setKeeping(false);
  }
  if (!options.autoplay && !options.stats) return;
  state_ = std::make_unique<State>(engine);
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
    // With a frame count and no attempt count the bot plays on until the run ends.
    s.attempts = options.levels.value_or(options.frames ? 0 : 1);
    state_->bot.emplace(engine, state_->watch, s);
  }
}

RunHooks::~RunHooks() = default;

long RunHooks::defaultFrameLimit(bool windowed) const {
  if (windowed || options_.autoplay) return -1;
  // The headless demo: a minute of play at the fixed frame time.
  return static_cast<long>(60.f / options_.frameSeconds);
}

void RunHooks::afterFrame() {
  if (!state_) return;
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
  s.last = now;
}

bool RunHooks::finished() const { return state_ && state_->bot && state_->bot->finished(); }

void RunHooks::atExit(long frames, double wallSeconds) {
  if (state_ && state_->bot) state_->bot->atExit();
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
    return;
  }
  if (options_.frames || options_.autoplay) return;
  const engine::Scene* scene = engine_.activeScene();
  std::fprintf(stderr, "smashbelt: %ld frames, %.1f s of game time, scene \"%s\", %.3f s wall\n", frames,
               engine_.time().time, scene ? scene->name.c_str() : "-", wallSeconds);
}

}  // namespace app
