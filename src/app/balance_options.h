#pragma once
// The command-line options of the balance report and of the bot's player
// models, kept apart from the other options.
#include <string>

namespace CLI {
class App;
}

namespace app {

struct BalanceOptions {
  bool run = false;
  int seeds = 200;     // seeds per level and model: 1..seeds
  std::string levels;  // "A-B" or "A" (numbers as shown, from 1); empty: all
  std::string models = "quick,typical,slow";
  std::string csv = "balance.csv";
  int workers = 0;    // 0: one per core
  std::string model;  // --autoplay: play as this model
};

void addBalanceOptions(CLI::App& cli, BalanceOptions& o);

}  // namespace app
