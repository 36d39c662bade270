/*
 * Registers the balance and player-model options with the command-line parser, which writes the
 * parsed values straight into a BalanceOptions and rejects unknown model names before a run
 * starts.
 */
#include "app/balance_options.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "app/player_models.h"

namespace app {

namespace {

// Follows the CLI11 validator convention: an empty string accepts the value, any other text is the
// error shown. An empty list passes, as it holds no name to look up.
std::string unknownModels(const std::string& list) {
  std::stringstream in(list);
  std::string name;
  while (std::getline(in, name, ','))
    if (!findPlayerModel(name)) return "unknown player model '" + name + "' (quick, typical, slow)";
  return {};
}

}  // namespace

// The parser keeps references to the fields of `o`, so `o` must outlive parsing; options not given
// leave their defaults in place.
void addBalanceOptions(CLI::App& cli, BalanceOptions& o) {
  cli.add_flag("--balance", o.run, "Play every level per player model and seed; write a CSV and print a summary");
  cli.add_option("--balance-seeds", o.seeds, "With --balance: seeds per level and model")->check(CLI::PositiveNumber);
  cli.add_option("--balance-levels", o.levels, "With --balance: the levels to play, 'A-B' or 'A' (first level is 1)");
  cli.add_option("--balance-models", o.models, "With --balance: player models, comma-separated (quick,typical,slow)")
      ->check(unknownModels, "MODELS");
  cli.add_option("--balance-csv", o.csv, "With --balance: the CSV file to write");
  cli.add_option("--workers", o.workers, "With --balance: worker processes (default: one per core)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--model", o.model, "With --autoplay: play as this player model (quick, typical, slow)")
      ->check(unknownModels, "MODEL");
}

}  // namespace app
