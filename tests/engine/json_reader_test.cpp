// The bounded JSON reader: what it accepts, what it refuses, and that every refusal is one
// message naming the source and the place.
#include "engine/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Puts all the opening brackets first, so nested(2) is "[[]]". In nested(257) the bracket that
// breaks the limit is the 257th character, which is where the expected "column 257" comes from.
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonReader, RefusesWhatDoesNotFitWithSourceAndPlace) {
  struct Case {
    const char* id;
    std::string text;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"plain object", R"({"a":[1,2.5,"x",null,true]})", ""},
      {"at the depth limit", nested(256), ""},
      {"largest unsigned", "18446744073709551615", ""},
      {"one level too deep", nested(257), "src: nested deeper than 256 levels at line 1, column 257"},
      {"chain 100000 deep", nested(100000), "nested deeper than 256 levels"},
      {"deep objects",
       std::string(300 * 1, ' ') +
           [] {
             // Opens 300 objects, one inside the value of the other, so the depth limit of 256 is
             // shown to count braces as well as square brackets.
             std::string s;
             for (int i = 0; i < 300; ++i) s += "{\"a\":";
             return s + "1" + std::string(300, '}');
           }(),
       "nested deeper than 256 levels"},
      {"too large for a double", R"({"since": 1e400})",
       "src: not valid JSON at line 1, column 11 (a number too large ('1e400' does not fit a double))"},
      {"negative overflow", "[-2e308]", "a number too large ('-2e308'"},
      {"syntax on line 2", "{\n  \"a\": tru }", "src: not valid JSON at line 2, column"},
      {"trailing text", "{} {}", "src: not valid JSON"},
      {"empty", "", "src: not valid JSON"},
      {"brackets in strings do not count", "[\"" + std::string(400, '[') + "\"]", ""},
  };
  for (const Case& c : cases) {
    // This start value makes a write to the output visible: after a refusal it must still be
    // there.
    Json out = "untouched";
    std::string error;
    const bool ok = engine::parseJson(c.text, "src", out, error);
    // An empty expected message selects the accepting branch, where the parser's own error text is
    // printed if the case fails.
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(ok) << c.id << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.id;
      // A substring search lets a case give just the part that matters, such as a message that
      // stops before the exact column.
      EXPECT_NE(error.find(c.message), std::string::npos) << c.id << "\n  got: " << error;
      EXPECT_EQ(out, "untouched") << c.id << ": a refused text changed the output";
      EXPECT_LT(error.size(), 400u) << c.id << ": the message is not one readable line";
    }
  }
}

TEST(JsonReader, SizeLimitHolds) {
  engine::JsonLimits small;
  // "[1,2,3]" is 7 bytes and fits under 8, while "[1,2,3,4,5]" is 11 and gives the count in the
  // message.
  small.maxBytes = 8;
  Json out;
  std::string error;
  EXPECT_TRUE(engine::parseJson("[1,2,3]", "line", out, error, small));
  EXPECT_FALSE(engine::parseJson("[1,2,3,4,5]", "line", out, error, small));
  EXPECT_EQ(error, "line: too large (11 bytes; at most 8)");
}

TEST(JsonReader, FilesThatAreNotRegularAreRefusedWithoutBlocking) {
  const testing_support::TempFolder dir("smashbelt-reader");
  fs::create_directories(dir / "folder.json");
  // Nothing ever writes to this fifo, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  // The temporary stream closes at the end of the statement, so all 102 bytes (two brackets and
  // 100 spaces) are on disk before the reader looks.
  std::ofstream(dir / "big.json") << "[" << std::string(100, ' ') << "]";
  struct Case {
    const char* id;
    fs::path path;
    const char* message;
  };
  engine::JsonLimits small;
  small.maxBytes = 50;
  const Case cases[] = {
      {"fifo (opening it would block)", dir / "fifo.json", "f: not a regular file"},
      {"folder", dir / "folder.json", "f: not a regular file"},
      {"device", "/dev/zero", "f: not a regular file"},
      {"missing", dir / "none.json", "f: cannot be read"},
      {"over the size limit", dir / "big.json", "f: too large (102 bytes; at most 50)"},
  };
  for (const Case& c : cases) {
    Json out;
    std::string error;
    EXPECT_FALSE(engine::readJsonFile(c.path, "f", out, error, small)) << c.id;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.id << ": " << error;
  }
}

TEST(JsonReader, ClippedKeepsMessagesShort) {
  EXPECT_EQ(engine::clipped("short"), "short");
  const std::string longText(5000, 'x');
  // The limit of 10 applies to the kept text alone; the dots and the full length are added after
  // it.
  const std::string c = engine::clipped(longText, 10);
  EXPECT_EQ(c, "xxxxxxxxxx... (5000 characters)");
}

}  // namespace
