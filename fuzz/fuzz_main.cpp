// One libFuzzer executable per target; SMASHBELT_FUZZ_TARGET names which.
#include <cstring>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the search by name runs once, on the first input, and later inputs reuse the
  // function pointer it found.
  static const auto run = [] {
    for (const fuzzing::Target& t : fuzzing::targets())
      if (std::strcmp(t.name, SMASHBELT_FUZZ_TARGET) == 0) return t.run;
    return static_cast<void (*)(const std::uint8_t*, std::size_t)>(nullptr);
  }();
  run(data, size);
  return 0;
}
