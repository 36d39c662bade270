#include "engine/json_reader.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Builds the value through the library's own builder and stops it at the depth limit; the
// parser is iterative, so only the result's depth needs bounding.
class BoundedBuilder : public nlohmann::json_sax<Json> {
 public:
  BoundedBuilder(Json& out, int maxDepth) : dom_(out, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

  bool null() override { return dom_.null(); }
  bool boolean(bool v) override { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override { return dom_.number_float(v, s); }
  bool string(string_t& v) override { return dom_.string(v); }
  bool binary(binary_t& v) override { return dom_.binary(v); }
  bool start_object(std::size_t n) override { return deeper() && dom_.start_object(n); }
  bool key(string_t& v) override { return dom_.key(v); }
  bool end_object() override { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) override { return deeper() && dom_.start_array(n); }
  bool end_array() override { return --depth_, dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) override {
    // The place where the offending token starts, which is what a reader looks for.
    position_ = position >= lastToken.size() ? position - lastToken.size() : 0;
    problem_ = e.what();
    // The library prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: ".
    if (const auto close = problem_.find("] "); close != std::string::npos) problem_ = problem_.substr(close + 2);
    if (const auto colon = problem_.find(": "); colon != std::string::npos && problem_.starts_with("parse error"))
      problem_ = problem_.substr(colon + 2);
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& problem() const { return problem_; }
  std::size_t position() const { return position_; }

 private:
  bool deeper() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::size_t position_ = 0;
  std::string problem_;
};

// Line and column (from 1) of byte `offset`, for messages.
std::string placeOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the parser stopped: the library reports the place in its message; the depth limit does
// not, so it is found by walking the text.
std::size_t offsetOfDepth(std::string_view text, int depth) {
  int level = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++level > depth) return i;
    } else if (c == ']' || c == '}') {
      --level;
    }
  }
  return text.size();
}

}  // namespace

bool parseJson(std::string_view text, const std::string& source, Json& out, std::string& error,
               const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    return error = source + ": too large (" + std::to_string(text.size()) + " bytes; at most " +
                   std::to_string(limits.maxBytes) + ")",
           false;
  Json result;
  BoundedBuilder builder(result, limits.maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true);
  } catch (const Json::exception& e) {
    // The library reports through parse_error(); this only guards against a future change.
    return error = source + ": not valid JSON (" + e.what() + ")", false;
  }
  if (ok) {
    out = std::move(result);
    return true;
  }
  if (builder.tooDeep())
    return error = source + ": nested deeper than " + std::to_string(limits.maxDepth) + " levels at " +
                   placeOf(text, offsetOfDepth(text, limits.maxDepth)),
           false;
  std::string problem = builder.problem().empty() ? "not valid JSON" : builder.problem();
  if (problem.starts_with("number overflow"))
    problem = "a number too large (" + problem.substr(problem.find('\'')) + " does not fit a double)";
  return error = source + ": not valid JSON at " + placeOf(text, builder.position()) + " (" + clipped(problem) + ")",
         false;
}

bool readJsonFile(const fs::path& path, const std::string& shown, Json& out, std::string& error,
                  const JsonLimits& limits) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return error = shown + ": cannot be read (no such file)", false;
  // A FIFO or a device would block or never end; a folder is no file at all.
  if (!fs::is_regular_file(status)) return error = shown + ": not a regular file", false;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return error = shown + ": cannot be read (" + ec.message() + ")", false;
  if (size > limits.maxBytes)
    return error = shown + ": too large (" + std::to_string(size) + " bytes; at most " +
                   std::to_string(limits.maxBytes) + ")",
           false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = shown + ": cannot be read", false;
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return parseJson(text, shown, out, error, limits);
}

std::string clipped(std::string_view text, std::size_t maxChars) {
  if (text.size() <= maxChars) return std::string(text);
  return std::string(text.substr(0, maxChars)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace engine
