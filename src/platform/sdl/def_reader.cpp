/*
 * Checks and converts single JSON fields, turning a bad one into a default plus a message instead
 * of an exception. The typed getters share one path: an absent key gives the fallback silently, a
 * value of the wrong type or range goes through fail() and gives the fallback too (false for a
 * box), and a good one is converted. Types are tested before get(), which would throw on a
 * mismatch.
 */
#include "platform/sdl/def_reader.h"

#include <cmath>
#include <sstream>

#include "engine/reflect_table.h"

namespace platform {

bool parseColor(const nlohmann::json& v, engine::Color& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // i steps over pairs of digits, which sit at i + 1 and i + 2 behind the '#'. "#ff8000" gives
    // 1, 128 / 255 and 0, and alpha keeps its 1.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int value = 0;
      for (std::size_t k = 1; k <= 2; ++k) {
        const char ch = s[i + k];
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0) return false;
        value = value * 16 + digit;
      }
      c[i / 2] = static_cast<float>(value) / 255.f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      // Numbers outside 0..1 are clamped, not refused: [2, 0, 0] is plain red.
      c[i] = std::clamp(v[i].get<float>(), 0.f, 1.f);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

namespace {
std::string shortNumber(float v) {
  std::ostringstream out;
  // Stream output drops trailing zeros: 0.5 prints as "0.5", where std::to_string gives
  // "0.500000".
  out << v;
  return out.str();
}
}  // namespace

void DefReader::fail(const std::string& key, const std::string& expected) {
  if (!error_.empty()) return;
  // The const operator[] needs an existing key, so contains() comes first; a missing key just
  // leaves out the "got" part.
  const nlohmann::json* v = def_.is_object() && def_.contains(key) ? &def_[key] : nullptr;
  error_ = where_ + ", " + key + ": expected " + expected + (v ? ", got " + engine::describeJson(*v) : "");
}

// The pointer leads into the JSON given to the constructor, which must outlive its use.
const nlohmann::json* DefReader::child(const char* key) const { return has(key) ? &def_[key] : nullptr; }

float DefReader::number(const char* key, float fallback, float min, float max) {
  if (!has(key)) return fallback;
  const auto& v = def_[key];
  // Both limits are allowed. NaN would slip past both comparisons, so isfinite has to catch it.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
    fail(key, "a number from " + shortNumber(min) + " to " + shortNumber(max));
    return fallback;
  }
  return v.get<float>();
}

int DefReader::integer(const char* key, int fallback, int min, int max) {
  if (!has(key)) return fallback;
  const auto& v = def_[key];
  // Read as long long so that 3000000000 meets the range test before it is narrowed to int. 3.0 is
  // refused too, being stored as a float.
  if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
    fail(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return fallback;
  }
  return v.get<int>();
}

bool DefReader::flag(const char* key, bool fallback) {
  if (!has(key)) return fallback;
  if (!def_[key].is_boolean()) return fail(key, "true or false"), fallback;
  return def_[key].get<bool>();
}

std::string DefReader::text(const char* key, const std::string& fallback) {
  if (!has(key)) return fallback;
  if (!def_[key].is_string()) return fail(key, "a string"), fallback;
  return def_[key].get<std::string>();
}

std::string DefReader::choice(const char* key, std::initializer_list<const char*> choices) {
  // The list must not be empty, since its first entry is read at once.
  const std::string first = *choices.begin();
  if (!has(key)) return first;
  if (def_[key].is_string()) {
    const std::string s = def_[key].get<std::string>();
    for (const char* c : choices)
      if (s == c) return s;
  }
  std::string list;
  for (const char* c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
  fail(key, "one of " + list);
  return first;
}

engine::Color DefReader::color(const char* key, const engine::Color& fallback) {
  if (!has(key)) return fallback;
  engine::Color c;
  if (!parseColor(def_[key], c)) return fail(key, "a colour \"#rrggbb\" or [r, g, b] in 0..1"), fallback;
  return c;
}

engine::Vec2 DefReader::pair(const char* key, const engine::Vec2& fallback) {
  if (!has(key)) return fallback;
  const auto& v = def_[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return fail(key, "[x, y]"), fallback;
  return {v[0].get<float>(), v[1].get<float>()};
}

bool DefReader::box(const char* key, float out[4]) {
  if (!has(key)) return false;
  const auto& v = def_[key];
  if (!v.is_array() || v.size() != 4) return fail(key, "[x, y, width, height]"), false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) return fail(key, "[x, y, width, height]"), false;
    // Entries are stored as they are checked, so a bad third one leaves the first two written; out
    // is complete only when the result is true.
    out[i] = v[i].get<float>();
  }
  return true;
}

}  // namespace platform
