#pragma once
// The one way outside JSON comes in: content files, --set values, driver lines and the
// services' answers. Input that is too deep, too large or holds a number that does not fit
// is refused with one message naming where it came from and the place in it; nothing throws.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  // Arrays and objects nested deeper than this are refused: the readers and the code that
  // walks their result then never recurse deeper than this.
  int maxDepth = 256;
  std::size_t maxBytes = 16u << 20;
};

// A driver request line; kept small so a runaway writer cannot make the game hold megabytes.
constexpr std::size_t kMaxDriverLineBytes = 1u << 20;

// Parses `text`. False with `error` = "<source>: <what> at line L, column C" when it is not
// JSON, nests deeper than the limit, is larger than the limit or holds a number that does not
// fit a double. `out` is left as it was on failure.
bool parseJson(std::string_view text, const std::string& source, nlohmann::json& out, std::string& error,
               const JsonLimits& limits = {});

// Reads and parses a file. Anything that is not a regular file (a FIFO, a device, a folder) is
// refused without being opened, as is a file over the size limit. `shown` names it in messages.
bool readJsonFile(const std::filesystem::path& path, const std::string& shown, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits = {});

// Shortens a text shown in a message (an id, a value, a request) to a readable length.
std::string clipped(std::string_view text, std::size_t maxChars = 200);

}  // namespace engine
