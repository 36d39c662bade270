// The balance report's CSV and its summary table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/balance.h"
#include "app/player_models.h"

namespace app {
namespace {

// A cause is free text: quoted when it holds a comma or a quote.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Nearest rank: the smallest value with at least 90 % of the values at or below it.
double percentile90(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

std::size_t modelOrder(const std::string& name) {
  const PlayerModel* m = findPlayerModel(name);
  return m ? static_cast<std::size_t>(m - playerModels().data()) : playerModels().size();
}

}  // namespace

std::string balanceCsv(const std::vector<BalanceRow>& rows) {
  std::string out = "level,model,seed,outcome,cause,seconds,score,coins,smashes,stuns,continue_used\n";
  char buf[512];
  for (const BalanceRow& r : rows) {
    std::snprintf(buf, sizeof buf, "%d,%s,%d,%s,%s,%.2f,%d,%ld,%ld,%ld,%d\n", r.level, r.model.c_str(), r.seed,
                  r.won ? "won" : "lost", csvField(r.cause).c_str(), r.seconds, r.score, r.coins, r.smashes, r.stuns,
                  r.continueUsed ? 1 : 0);
    out += buf;
  }
  return out;
}

std::string balanceSummary(const std::vector<BalanceRow>& rows) {
  struct Group {
    long runs = 0, won = 0;
    double coins = 0;
    std::vector<double> wonSeconds;
  };
  std::map<std::pair<int, std::size_t>, Group> groups;
  std::map<std::size_t, std::string> names;
  for (const BalanceRow& r : rows) {
    const std::size_t order = modelOrder(r.model);
    names[order] = r.model;
    Group& g = groups[{r.level, order}];
    ++g.runs;
    g.coins += static_cast<double>(r.coins);
    if (r.won) {
      ++g.won;
      g.wonSeconds.push_back(r.seconds);
    }
  }
  // Times are of the won runs: how long the level lasts for those who finish it.
  std::string out = "level  model    runs   win%  mean_s  p90_s  coins\n";
  char buf[160];
  for (const auto& [key, g] : groups) {
    double mean = 0;
    for (double s : g.wonSeconds) mean += s;
    if (!g.wonSeconds.empty()) mean /= static_cast<double>(g.wonSeconds.size());
    std::snprintf(buf, sizeof buf, "%5d  %-7s %5ld  %5.1f  %6.1f  %5.1f  %5.1f\n", key.first, names[key.second].c_str(),
                  g.runs, 100.0 * static_cast<double>(g.won) / static_cast<double>(g.runs), mean,
                  percentile90(g.wonSeconds), g.coins / static_cast<double>(g.runs));
    out += buf;
  }
  return out;
}

}  // namespace app
