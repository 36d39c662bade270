/*
 * Carries out requests to the platform by writing them to the recorder under the current frame
 * number and then passing them to the backend; camera impacts skip the recorder. Quitting just
 * raises a flag for others to poll. Clock readings are the sum of a base, taken from the system or
 * from game time, and an adjustable offset.
 */
#include "engine/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/engine.h"
#include "engine/recorder.h"

extern char** environ;

namespace engine {
namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::int64_t systemLocalTicks() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // Nanoseconds divided by 100 give ticks; tm_gmtoff is seconds east of UTC, so UTC+2 adds 7200 *
  // 10,000,000 ticks.
  return kUnixEpochTicks + sinceEpoch / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * App::kTicksPerSecond;
}
}  // namespace

void App::openURL(const std::string& url) {
  engine_.recorder().record(engine_.time().frameCount, "open_url", {{"url", url}});
  engine_.backend().openUrl(url);
}

void App::quit() {
  engine_.recorder().record(engine_.time().frameCount, "quit");
  quit_ = true;
}

void App::vibrate() {
  if (!vibrationEnabled_) return;
  engine_.recorder().record(engine_.time().frameCount, "vibrate");
  engine_.backend().vibrate(0.25f);
}

std::int64_t App::baseTicks() const {
  if (!followsGameTime_) return systemLocalTicks();
  return gameClockStart_ + static_cast<std::int64_t>(std::llround(engine_.time().unscaledTime * kTicksPerSecond));
}

void App::kickCamera(float strength) { engine_.backend().impact({strength, false, 0}); }

void App::obstacleBlow() { engine_.backend().impact({2.5f, true, 4}); }

std::int64_t App::localTicks() const { return baseTicks() + clockOffsetTicks_; }

// Measured against the base without the old offset, so repeated calls replace each other: base
// 1000 set to 1500 stores 500, and at base 1010 the clock reads 1510.
void App::setClock(std::int64_t ticks) { clockOffsetTicks_ = ticks - baseTicks(); }

bool spawnDetached(const std::string& program, const std::string& argument, std::function<void(int)> onExit,
                   char* const* environment) {
  // argv needs writable strings, hence the copies.
  std::string prog = program, arg = argument;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environment ? environment : environ) != 0) return false;
  // Waited for on a thread of its own: an opener may run as long as the browser it starts, and
  // the game must neither wait for it nor leave a zombie per call behind.
  std::thread([pid, onExit = std::move(onExit)] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status and is reported as 128.
    if (onExit) onExit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  }).detach();
  return true;
}

}  // namespace engine
