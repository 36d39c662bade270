/*
 * Spreads combinations of level, player model and seed over worker processes and gathers one row
 * from each into a CSV and a printed summary. runBalance prepares one engine, learns how many
 * levels there are, checks the chosen range and models, then builds the job list. In a worker,
 * playOne steps the engine, the watch and the bot together until the outcome is known, and the row
 * travels back as tab-separated text through encode and decode. Results are read by job index, so
 * the order of the rows does not depend on which worker finishes first.
 */
#include "app/balance.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/autoplay.h"
#include "app/belt_watch.h"
#include "app/player_models.h"
#include "app/runner.h"
#include "app/worker_pool.h"
#include "engine/engine.h"
#include "engine/recorder.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelManager.h"
#include "platform/headless/headless_backend.h"
#include "state/GameManager.h"

namespace app {
namespace {

// No level of the list runs this long; a run that does is reported unfinished.
constexpr double kLongestRunSeconds = 600;

struct Job {
  int level;  // stored index, from 0
  // index into playerModels()
  std::size_t model;
  int seed;
};

// Each step can be undone, so different inputs never give the same output, while neighbours such
// as 1 and 2 end up far apart.
std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The game's draws follow the level and the seed, so every model meets the
// same stream until its own play makes a difference; the bot's slips follow
// the model as well.
std::uint64_t gameSeed(const Job& j) {
  // The level fills the upper 32 bits and the seed the lower, so different pairs stay distinct:
  // level index 2 with seed 5 gives 0x200000005 before mixing.
  return splitmix((static_cast<std::uint64_t>(j.level) << 32) ^ static_cast<std::uint32_t>(j.seed));
}

// Works by pointer distance, so `m` must be an element of playerModels() itself; a copy would give
// a meaningless index.
std::size_t modelIndex(const PlayerModel& m) { return static_cast<std::size_t>(&m - playerModels().data()); }

// The fields of a row, tab-separated, as a worker hands them back.
std::string encode(const BalanceRow& r) {
  std::ostringstream out;
  // The flags go out as 1 or 0, which decode compares with "1". Seconds keep the stream's six
  // significant digits, enough for the two decimals of the CSV.
  out << r.level << '\t' << r.model << '\t' << r.seed << '\t' << r.won << '\t' << r.cause << '\t' << r.seconds << '\t'
      << r.score << '\t' << r.coins << '\t' << r.smashes << '\t' << r.stuns << '\t' << r.continueUsed;
  return out.str();
}

bool decode(const std::string& text, BalanceRow& r) {
  std::istringstream in(text);
  std::string field;
  std::vector<std::string> f;
  while (std::getline(in, field, '\t')) f.push_back(field);
  // A win has an empty cause, which getline still yields as a field between two tabs; the last
  // field is a flag and never empty, so a whole row always splits into 11.
  if (f.size() != 11) return false;
  r.level = std::stoi(f[0]);
  r.model = f[1];
  r.seed = std::stoi(f[2]);
  r.won = f[3] == "1";
  r.cause = f[4];
  r.seconds = std::stod(f[5]);
  r.score = std::stoi(f[6]);
  r.coins = std::stol(f[7]);
  r.smashes = std::stol(f[8]);
  r.stuns = std::stol(f[9]);
  r.continueUsed = f[10] == "1";
  return true;
}

// One level from its start on a fresh store: terms accepted, the level
// index set, the play scene loaded, the bot pressing Start and playing until
// the outcome is settled.
BalanceRow playOne(engine::Engine& engine, float frameSeconds, const Job& job, const PlayerModel& model) {
  BalanceRow row;
  row.level = job.level + 1;
  row.model = model.name;
  row.seed = job.seed;
  const std::uint64_t seed = gameSeed(job);
  engine.random().seed(seed);
  // The fresh store must come before the two settings below, or they would go to the store it
  // replaces, along with what the previous run left there.
  engine.setPrefs(engine::Prefs::inMemory());
  engine.prefs().setInt("Terms", 1);
  GameManager::CurrentLevel(job.level);
  if (!engine.loadSceneNow("menu")) {
    row.cause = "the play scene did not load";
    return row;
  }
  BeltWatch watch(engine);
  AutoplaySettings s;
  // Adding 1 keeps the first model, index 0, from leaving the game's seed unchanged in the xor.
  s.seed = splitmix(seed ^ (modelIndex(model) + 1));
  s = withModel(s, model);
  // Set after withModel, so these values hold whatever the model filled in.
  s.attempts = 1;
  s.print = false;
  s.stopAtOutcome = true;
  s.menuSeconds = 0.1f;
  Autoplay bot(engine, watch, s);
  // The limit is in game time, not wall time: frames of 0.25 s give 2400 of them.
  const long frames = static_cast<long>(kLongestRunSeconds / frameSeconds);
  for (long frame = 0; frame < frames && !bot.finished(); ++frame) {
    engine.runFrame(frameSeconds);
    // The bot decides from what the watch has recorded, so the watch has to observe the frame
    // first.
    watch.observe();
    bot.afterFrame();
  }
  // The frame limit was reached with no attempt ended; the row stays a loss with zero figures.
  if (bot.attempts().empty()) {
    row.cause = "unfinished";
    return row;
  }
  const Attempt& a = bot.attempts().front();
  row.won = a.won;
  if (!a.won) row.cause = a.how;
  row.seconds = a.seconds;
  row.score = a.score;
  row.coins = a.coins;
  row.smashes = a.smashes;
  row.stuns = a.stuns;
  return row;
}

int levelCount(engine::Engine& engine) {
  // The scene is loaded inside a worker, so the count has to come back as text.
  const auto counted = runInWorkers(1, 1, [&](std::size_t) {
    if (!engine.loadSceneNow("menu") || !GamePlayManager::Instance || !GamePlayManager::Instance->_levelmanager)
      return std::string();
    return std::to_string(GamePlayManager::Instance->_levelmanager->Levels.size());
  });
  return counted[0] ? std::stoi(*counted[0]) : 0;
}

// "A-B" or "A", numbers as shown from 1; the whole list when empty. False
// for a range outside the list.
bool parseRange(const std::string& text, int count, int& first, int& last) {
  // "3-7" gives 3 and 7, "5" gives 5 and 5; "-3" fails because nothing precedes the dash, and
  // "7-3" fails the order test. With a count of 0 even an empty text fails, as first 1 exceeds
  // last 0. Both outputs may be changed when the result is false.
  first = 1;
  last = count;
  if (!text.empty()) {
    const std::size_t dash = text.find('-');
    try {
      first = std::stoi(text.substr(0, dash));
      last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
    } catch (const std::exception&) {
      return false;
    }
  }
  return first >= 1 && first <= last && last <= count;
}

// Names that match no model are skipped, and a name given twice is kept twice, which doubles its
// runs.
std::vector<const PlayerModel*> chosenModels(const std::string& list) {
  std::vector<const PlayerModel*> models;
  std::stringstream in(list);
  std::string name;
  while (std::getline(in, name, ','))
    if (const PlayerModel* m = findPlayerModel(name)) models.push_back(m);
  return models;
}

}  // namespace

int runBalance(const Options& o) {
  engine::Engine engine;
  engine.log().setEcho(false);
  engine.log().setKeeping(false);
  engine.recorder().setKeeping(false);
  engine.setPrefs(engine::Prefs::inMemory());
  if (const std::string problem = loadContent(engine, o); !problem.empty()) {
    std::fprintf(stderr, "smashbelt: %s\n", problem.c_str());
    return 2;
  }
  engine.setBackend(std::make_unique<platform::HeadlessBackend>(o.frameSeconds));

  const BalanceOptions& b = o.balance;
  const int count = levelCount(engine);
  int first = 0, last = 0;
  if (!parseRange(b.levels, count, first, last)) {
    std::fprintf(stderr, "smashbelt: --balance-levels '%s' is not a range within levels 1-%d\n", b.levels.c_str(),
                 count);
    return 2;
  }
  const std::vector<const PlayerModel*> models = chosenModels(b.models);
  if (models.empty()) {
    std::fprintf(stderr, "smashbelt: --balance-models names no player model\n");
    return 2;
  }
  std::vector<Job> jobs;
  // Levels 3-4 as shown become indices 2 and 3; with three models and 200 seeds that makes 1200
  // jobs.
  for (int level = first - 1; level < last; ++level)
    for (const PlayerModel* m : models)
      for (int seed = 1; seed <= b.seeds; ++seed) jobs.push_back({level, modelIndex(*m), seed});
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of 1.
  const int workers = b.workers > 0 ? b.workers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::fprintf(stderr, "balance: %zu runs (levels %d-%d, %zu models, %d seeds) on %d workers\n", jobs.size(), first,
               last, models.size(), b.seeds, workers);

  const auto results = runInWorkers(jobs.size(), workers, [&](std::size_t i) {
    const Job& job = jobs[i];
    return encode(playOne(engine, o.frameSeconds, job, playerModels()[job.model]));
  });
  std::vector<BalanceRow> rows;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    BalanceRow row;
    // A missing or incomplete result still gets a row, identified from its job, so the CSV has one
    // row per job.
    if (!results[i] || !decode(*results[i], row)) {
      row.level = jobs[i].level + 1;
      row.model = playerModels()[jobs[i].model].name;
      row.seed = jobs[i].seed;
      row.cause = "the worker failed";
    }
    rows.push_back(row);
  }
  std::ofstream csv(b.csv, std::ios::binary);
  csv << balanceCsv(rows);
  // A failed open also leaves the stream in a failed state, so this one test covers opening,
  // writing and flushing.
  if (!csv.flush()) {
    std::fprintf(stderr, "smashbelt: could not write %s\n", b.csv.c_str());
    return 1;
  }
  std::fputs(balanceSummary(rows).c_str(), stdout);
  std::fprintf(stderr, "balance: wrote %s\n", b.csv.c_str());
  return 0;
}

}  // namespace app
