#pragma once
// The balance report: every level of the list played from its start by each
// player model with each seed, headless, one forked worker per core. Writes
// one CSV row per run, in level, model and seed order, and prints a summary
// per level and model. A run's result depends only on its level, model and
// seed, so the CSV repeats byte for byte whatever the number of workers.
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

struct BalanceRow {
  int level = 0;  // as shown to the player, from 1
  std::string model;
  int seed = 0;
  bool won = false;
  std::string cause;   // why the level was lost; empty for a win
  double seconds = 0;  // from Start to the end of play
  int score = 0;
  long coins = 0;  // the change of the stored coins
  long smashes = 0, stuns = 0;
  bool continueUsed = false;
};

int runBalance(const Options& options);

// The CSV, header first.
std::string balanceCsv(const std::vector<BalanceRow>& rows);
// Per level and model: runs, win rate, mean and 90th-percentile time of the
// won runs, mean coins.
std::string balanceSummary(const std::vector<BalanceRow>& rows);

}  // namespace app
