#pragma once
// Reads the fields of one asset definition (a sprite, texture or clip) with
// defaults, keeping the first problem as a message that names the asset and
// the field. Callers read everything, then look at error(): a bad field
// falls back to its default, so a broken definition still draws or sounds.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace platform {

class DefReader {
 public:
  // `where` names the definition in messages, e.g. `sprite "coin"`.
  DefReader(const nlohmann::json& def, std::string where) : def_(def), where_(std::move(where)) {}

  bool has(const char* key) const { return def_.is_object() && def_.contains(key); }
  float number(const char* key, float fallback, float min, float max);
  int integer(const char* key, int fallback, int min, int max);
  bool flag(const char* key, bool fallback);
  std::string text(const char* key, const std::string& fallback);
  // One of `choices`; the first is the default when the key is absent.
  std::string choice(const char* key, std::initializer_list<const char*> choices);
  engine::Color color(const char* key, const engine::Color& fallback);
  engine::Vec2 pair(const char* key, const engine::Vec2& fallback);
  // [x, y, w, h]; false (and no error) when absent.
  bool box(const char* key, float out[4]);
  const nlohmann::json* child(const char* key) const;

  void fail(const std::string& key, const std::string& expected);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& where() const { return where_; }

 private:
  const nlohmann::json& def_;
  std::string where_;
  std::string error_;
};

// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1; false when it is none of these.
bool parseColor(const nlohmann::json& value, engine::Color& out);

}  // namespace platform
