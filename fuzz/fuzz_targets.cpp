/*
 * Feeds raw bytes to the game's readers of content, driver requests, store files and SDK answers.
 * The targets that need a game make a fresh, silent engine with a fixed seed, and those that need
 * files first empty their own subfolder of a per-process folder, so an input behaves the same when
 * replayed alone. Ordinary read errors are dropped, since malformed input is expected here.
 * Callers reach the functions through the name table at the end.
 */
#include "fuzz_targets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/driver.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/prefs.h"
#include "platform/headless/headless_backend.h"
#include "services/sdk/DesktopAttribution.h"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

// A folder of this process's own, emptied for each input.
const fs::path& scratch() {
  // The process id keeps parallel fuzzing processes from deleting each other's files.
  static const fs::path dir = fs::temp_directory_path() / ("smashbelt-fuzz-" + std::to_string(::getpid()));
  return dir;
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::unique_ptr<engine::Engine> quietEngine() {
  auto e = std::make_unique<engine::Engine>();
  e->log().setEcho(false);
  e->setBackend(std::make_unique<platform::HeadlessBackend>(1.f / 60.f));
  e->random().seed(7);
  return e;
}

}  // namespace

void loadContentFile(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = scratch() / "content";
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // loadDirectory reads it.
  std::ofstream(dir / "build.json") << R"({"scenes":["menu"]})";
  // The same bytes serve as the scene and as a part it may include.
  writeFile(dir / "scenes/menu.json", data, size);
  writeFile(dir / "scenes/part.json", data, size);
  auto e = quietEngine();
  std::string error;
  if (e->content().loadDirectory(dir, e->assets(), error) && e->content().buildTemplates(e->world(), error))
    e->content().validateAll(e->world(), error);
}

void answerDriverLine(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  // Stepping is bounded by the driver, but a long step is slow rather than wrong: the fuzzer
  // looks for faults, so its steps stay short.
  nlohmann::json request;
  std::string error;
  if (engine::parseJson(line, "line", request, error) && request.is_object() && request.contains("op") &&
      request["op"] == "step") {
    // A missing or non-numeric value counts as small, so odd requests still reach the driver. With
    // "frames", 30 goes on and 31 ends the run; 0.5 seconds is the same 30 frames at 1/60.
    const auto small = [&](const char* key, double most) {
      return !request.contains(key) || !request[key].is_number() || request[key].get<double>() <= most;
    };
    if (!small("frames", 30) || !small("seconds", 0.5)) return;
  }
  auto e = quietEngine();
  if (!e->content().loadDirectory(SMASHBELT_FUZZ_DRIVER_CONTENT, e->assets(), error) ||
      !e->content().buildTemplates(e->world(), error) || !e->loadSceneNow(0))
    std::abort();  // the fixture itself is broken: nothing found here would mean anything
  app::DriverSession session(*e, 1.f / 60.f);
  // Bytes that are not valid UTF-8 may come back in the reply, and dump would throw on them
  // without the replace handler.
  session.handleLine(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Two more frames run on whatever state the input line left behind.
  session.handleLine(R"({"op":"step","frames":2})");
}

void openStoreFile(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = scratch() / "store";
  fs::remove_all(dir);
  writeFile(dir / "prefs.db", data, size);
  auto prefs = engine::Prefs::open(dir / "prefs.db", [](const std::string&) {});
  long long sum = 0;
  for (const auto& [key, value] : prefs->ints()) sum += value;
  // The mask keeps the sum within 0 to 65,535, so it fits an int even when the total is negative:
  // -1 becomes 65,535.
  prefs->setInt("Coins", static_cast<int>(sum & 0xffff));
  prefs->setString("Theme", "fuzz");
}

void readSdkAnswer(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto e = quietEngine();
  sdk::DesktopAttribution attribution(*e);
  attribution.conversionDataToMap(text);
  nlohmann::json answer;
  std::string error;
  if (engine::parseJson(text, "friends answer", answer, error) && answer.is_object() && answer.contains("data"))
    answer["data"].dump();
}

const std::vector<Target>& targets() {
  // fuzz_main.cpp matches these names against SMASHBELT_FUZZ_TARGET, so a renamed entry needs the
  // same change in that definition.
  static const std::vector<Target> list = {
      {"content", loadContentFile}, {"driver", answerDriverLine}, {"store", openStoreFile}, {"sdk", readSdkAnswer}};
  return list;
}

}  // namespace fuzzing
