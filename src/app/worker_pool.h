#pragma once
// Runs independent jobs in forked worker processes, a few at a time. Each
// job starts from the parent's state as it was at the call, whatever ran
// before it, so a job's result depends on the job alone and never on how
// many workers there are or which one took it. The game's single instances
// and the engine's current-engine pointer are process-wide, so separate
// processes (not threads) are what keeps one engine per worker apart.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `job(i)` runs in a child; its return value is the job's result. A child
// that dies or writes nothing leaves std::nullopt. `workers` below 1 means one.
std::vector<std::optional<std::string>> runInWorkers(std::size_t jobs, int workers,
                                                     const std::function<std::string(std::size_t)>& job);

}  // namespace app
