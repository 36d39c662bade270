#pragma once
// The inputs the game takes from outside, each as one function of a byte string: libFuzzer
// drives them (fuzz/fuzz_main.cpp), and the test suite replays the kept corpus and every
// input that once failed through the same functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

// One content file: the scene of a one-scene content folder, loaded and checked.
void loadContentFile(const std::uint8_t* data, std::size_t size);
// One driver request line, answered by a fresh game on the driver test content.
void answerDriverLine(const std::uint8_t* data, std::size_t size);
// A store file: opened, read, written once and closed.
void openStoreFile(const std::uint8_t* data, std::size_t size);
// One SDK JSON answer: read as conversion data and as a friends answer.
void readSdkAnswer(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  void (*run)(const std::uint8_t*, std::size_t);
};
const std::vector<Target>& targets();

}  // namespace fuzzing
