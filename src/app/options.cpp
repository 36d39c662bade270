/*
 * Turns the command line into an Options value with CLI11. Options are bound to fields, so parsing
 * writes straight into the caller's struct, and a field whose option is absent keeps its default.
 * After the parse the implied settings are filled in, and only then does checkReplayOptions judge
 * the combination.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/replay.h"

namespace app {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"smashbelt: smash what the belt brings. Opens a window when a display is present."};
  cli.add_flag("--headless", o.headless, "Run without a window (fixed frame time, nothing drawn)");
  cli.add_flag("--driver", o.driver, "Speak the JSON-lines test protocol on stdin/stdout (implies --headless)");
  cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_option("--dt", o.frameSeconds, "Fixed frame time in seconds for headless runs")->check(CLI::Range(0.0001, 1.0));
  cli.add_option("--prefs", o.prefsFile, "Preference store file");
  cli.add_option("--content", o.contentDir, "Content folder");
  cli.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--set", o.overrides, "Override an authored field: 'PATH/Component.field=JSON' (repeatable)");
  cli.add_flag("--autoplay", o.autoplay, "Let a bot play");
  cli.add_option("--levels", o.levels, "With --autoplay: number of attempts to play")->check(CLI::PositiveNumber);
  cli.add_flag("--stats", o.stats, "Print frame and spawn statistics at exit");
  cli.add_option("--screenshot", o.screenshot, "With --frames: write the last frame to this PNG");
  cli.add_flag("--window", o.window, "With --driver: draw in a window, so the \"screenshot\" op works");
  addBalanceOptions(cli, o.balance);
  cli.add_flag("--monkey", o.monkey,
               "With --headless: random taps, holds, back presses, clock moves and video "
               "outcomes, checking the game's invariants after every one");
  cli.add_option("--events", o.events, "With --monkey: number of random inputs")->check(CLI::PositiveNumber);
  cli.add_option("--record", o.record, "Write the seed, the options and every input of the run to this file");
  cli.add_option("--replay", o.replay, "Play a recorded run back and check its state hash at the end");
  cli.add_flag("--state-hash", o.stateHash,
               "Hash the state each second of game time, on a clock that starts at 2026-01-01 12:00 and moves "
               "with the frames; print the hash at exit");
  cli.add_option("--state-lines", o.stateLines, "With --state-hash: write each second's state line to this file");

  cli.add_flag("--verbose", o.verbose, "Echo the game's debug lines to stderr (warnings and errors always go there)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Needs its own handler ahead of ParseError, its base class: exit prints the help text and
    // returns 0, so asking for help does not count as a failure.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints; its return value is dropped, so a parse error ends with 2,
    // like a refused combination below.
    cli.exit(e);
    return 2;
  }
  // Both implications come before the check, which reads headless and stateHash.
  if (o.balance.run) o.headless = true;
  if (!o.stateLines.empty()) o.stateHash = true;
  if (const std::string bad = checkReplayOptions(o); !bad.empty()) {
    std::fprintf(stderr, "smashbelt: %s\n", bad.c_str());
    return 2;
  }
  // A driver session goes headless unless it has something to draw for: --driver alone does,
  // --driver --window does not, and an explicit --headless wins over both.
  if (o.driver) o.headless = o.headless || (o.screenshot.empty() && !o.window);
  return std::nullopt;
}

}  // namespace app
