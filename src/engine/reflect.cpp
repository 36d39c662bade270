/*
 * Turns JSON into vectors and colours, looks up the fields, methods and statics that a class has
 * described, maps component names to their tables, and reads or writes one spot inside a JSON
 * value by path. Failures are reported through a false result plus a message in `err`, and
 * describeJson words the offending value for the decoders. Paths work in two stages: parsePath
 * turns the text into steps, then readJsonPath or walkWrite follows them from the root. The
 * registry is the one piece of shared state, filled through ComponentRegistry::add.
 */
#include <charconv>

#include "engine/reflect_table.h"

namespace engine {

std::string describeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: {
      std::string s = v.dump();
      // Anything longer than 40 bytes is cut to 37 plus the dots, so the result never exceeds 40.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      return s;
    }
  }
}

namespace {
// The size test comes before any write, so `out` needs room for maxCount floats and no more. On
// failure `out` may already hold the leading entries.
bool numbers(const Json& j, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Compared as double first, because converting a value beyond float's range is undefined.
    if (!j[i].is_number() || std::fabs(j[i].get<double>()) > double(std::numeric_limits<float>::max())) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

bool Codec<Vec2>::decode(const Json& j, Vec2& out, DecodeContext&, std::string& err) {
  float v[2];
  // The comma operator sets `err` first and then yields false as the result.
  if (!numbers(j, 2, 2, v)) return err = "expected [x, y], got " + describeJson(j), false;
  out = {v[0], v[1]};
  return true;
}

bool Codec<Vec3>::decode(const Json& j, Vec3& out, DecodeContext&, std::string& err) {
  float v[3];
  if (!numbers(j, 3, 3, v)) return err = "expected [x, y, z], got " + describeJson(j), false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool Codec<Color>::decode(const Json& j, Color& out, DecodeContext&, std::string& err) {
  // Alpha stays 1 when only three numbers are given.
  float v[4] = {1, 1, 1, 1};
  if (numbers(j, 3, 4, v)) {
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each pass reads two hex digits: three passes for 7 characters, four for 9. "#ff8000" gives
      // 255, 128 and 0, so about 1, 0.502 and 0, with alpha left at 1.
      for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned byte = 0;
        auto r = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, byte, 16);
        // The end pointer must be checked too, since from_chars accepts "1g" as 1 and stops after
        // one digit.
        ok = ok && r.ec == std::errc() && r.ptr == s.data() + 3 + i * 2;
        c[i] = static_cast<float>(byte) / 255.f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  }
  return err = "expected a colour ([r, g, b, a] or \"#rrggbb\"), got " + describeJson(j), false;
}

// Linear search in the order describe() added the entries, so the first of two equal names wins.
const FieldInfo* TypeInfo::field(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
  for (const auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

// Entries without a member pointer are skipped, so a null `member` matches nothing.
const MethodInfo* TypeInfo::method(Component::Action member) const {
  for (const auto& m : methods_)
    if (m.member && m.member == member) return &m;
  return nullptr;
}

const StaticFieldInfo* TypeInfo::staticField(std::string_view name) const {
  for (const auto& s : statics_)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {
// A function-local static is built on first use, so registrations that run during static
// initialisation of other .cpp files find it ready. The map doesn't own the tables; each must
// outlive its entry.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

bool ComponentRegistry::add(const TypeInfo& type) {
  // A second type with the same name replaces the first.
  registry()[type.name()] = &type;
  // Always true, so the call can initialise the constant in the registration macro.
  return true;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

const std::map<std::string, const TypeInfo*, std::less<>>& ComponentRegistry::all() { return registry(); }

// ---------------------------------------------------------------- paths

namespace {
// `key` matters only for Key steps and `index` only for Index steps.
struct Step {
  enum Kind { Key, Index, All } kind;
  std::string key;
  std::size_t index = 0;
};

// "[2].TargetScore" becomes Index 2, then Key "TargetScore". An empty path gives no steps and so
// means the root itself.
bool parsePath(std::string_view path, std::vector<Step>& steps, std::string& err) {
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') {
      ++i;
      std::size_t end = path.find_first_of(".[", i);
      if (end == std::string_view::npos) end = path.size();
      // Catches "a..b" and a trailing dot.
      if (end == i) return err = "empty name in path", false;
      steps.push_back({Step::Key, std::string(path.substr(i, end - i))});
      i = end;
    } else if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      if (close == std::string_view::npos) return err = "missing ']' in path", false;
      const std::string_view inner = path.substr(i + 1, close - i - 1);
      if (inner == "*") {
        steps.push_back({Step::All, {}});
      } else {
        std::size_t idx = 0;
        auto r = std::from_chars(inner.data(), inner.data() + inner.size(), idx);
        // The whole text between the brackets must be digits that fit, so "[]", "[-1]" and "[2x]"
        // are refused.
        if (inner.empty() || r.ec != std::errc() || r.ptr != inner.data() + inner.size())
          return err = "bad index [" + std::string(inner) + "] in path", false;
        steps.push_back({Step::Index, {}, idx});
      }
      i = close + 1;
    } else {
      // A name with no dot before it, as at the start of a path. It has at least one character, so
      // no empty check is needed.
      std::size_t end = path.find_first_of(".[", i);
      if (end == std::string_view::npos) end = path.size();
      steps.push_back({Step::Key, std::string(path.substr(i, end - i))});
      i = end;
    }
  }
  return true;
}

// Recurses one step per level and replaces the node once the steps run out. Existing places can be
// overwritten, but no keys or entries are added.
bool walkWrite(Json& node, const std::vector<Step>& steps, std::size_t at, const Json& value, std::string& err) {
  if (at == steps.size()) {
    node = value;
    return true;
  }
  const Step& s = steps[at];
  switch (s.kind) {
    case Step::Key:
      // The contains test must come first, because operator[] on a mutable object would insert the
      // missing key.
      if (!node.is_object() || !node.contains(s.key)) return err = "no field \"" + s.key + "\"", false;
      return walkWrite(node[s.key], steps, at + 1, value, err);
    case Step::Index:
      if (!node.is_array() || s.index >= node.size())
        return err = "index [" + std::to_string(s.index) + "] is past the end (" +
                     std::to_string(node.is_array() ? node.size() : 0) + " entries)",
               false;
      return walkWrite(node[s.index], steps, at + 1, value, err);
    case Step::All:
      if (!node.is_array()) return err = "[*] needs a list", false;
      // An empty list succeeds with nothing written. Entries handled before a failing one keep
      // their new value.
      for (auto& item : node)
        if (!walkWrite(item, steps, at + 1, value, err)) return false;
      return true;
  }
  return false;
}
}  // namespace

// The separator stays with the second part, so "pos.x" gives "pos" and ".x", which parsePath
// accepts. With no separator the rest is empty and stands for the whole field.
std::pair<std::string, std::string> splitFieldPath(std::string_view path) {
  const std::size_t end = path.find_first_of(".[");
  if (end == std::string_view::npos) return {std::string(path), {}};
  return {std::string(path.substr(0, end)), std::string(path.substr(end))};
}

// Follows pointers through `root` and copies only the final node, so `out` is untouched on
// failure.
bool readJsonPath(const Json& root, std::string_view path, Json& out, std::string& err) {
  std::vector<Step> steps;
  if (!parsePath(path, steps, err)) return false;
  const Json* node = &root;
  for (const Step& s : steps) {
    if (s.kind == Step::Key) {
      if (!node->is_object() || !node->contains(s.key)) return err = "no field \"" + s.key + "\"", false;
      node = &(*node)[s.key];
    } else if (s.kind == Step::Index) {
      if (!node->is_array() || s.index >= node->size())
        return err = "index [" + std::to_string(s.index) + "] is past the end", false;
      node = &(*node)[s.index];
    } else {
      // A read yields a single value, while [*] may name many.
      return err = "[*] cannot be read", false;
    }
  }
  out = *node;
  return true;
}

bool writeJsonPath(Json& root, std::string_view path, const Json& value, std::string& err) {
  std::vector<Step> steps;
  // The whole path is parsed before anything is written, so a malformed one leaves `root`
  // unchanged.
  if (!parsePath(path, steps, err)) return false;
  return walkWrite(root, steps, 0, value, err);
}

}  // namespace engine
