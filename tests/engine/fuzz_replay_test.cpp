// Replays, through the fuzz targets' own functions, the seed corpus and every input a fuzz run
// once failed on (tests/fuzz/regressions/<target>/): a fault found once stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(const char* kind, std::size_t& replayed) {
  for (const fuzzing::Target& target : fuzzing::targets()) {
    const fs::path dir = fs::path(SMASHBELT_FUZZ_CASES) / kind / target.name;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
      SCOPED_TRACE(std::string(target.name) + ": " + entry.path().string());
      const std::string bytes = bytesOf(entry.path());
      target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
}

TEST(FuzzReplay, EveryKeptRegressionRunsClean) {
  std::size_t replayed = 0;
  replay("regressions", replayed);
  SUCCEED() << replayed << " regression inputs";
}

TEST(FuzzReplay, TheSeedCorpusRunsClean) {
  std::size_t replayed = 0;
  replay("corpus", replayed);
  EXPECT_GT(replayed, 20u) << "the seed corpus is missing";
}

}  // namespace
