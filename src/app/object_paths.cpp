/*
 * Names scene objects by slash-separated paths, finds them again, and picks the object a JSON
 * request asks for. pathOf climbs from an object to its root and findByPath walks back down. Both
 * number siblings of the same name by their place in the world's lists, so the two must use the
 * same lists in the same order for a path to lead back to its object. A path holds only while
 * those siblings keep their names and order.
 */
#include "app/object_paths.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace app {
namespace {

// Prototypes (what templates build) are not in any scene a path starts from; their paths
// start with this, so a reference to one read by `get` can be written back by `set`.
constexpr std::string_view kTemplatePrefix = "template:";

bool isPrototype(const engine::SceneObject& o) { return o.scene() == &o.world().prototypes(); }

// The list includes the object itself. A root has no parent to ask, so its siblings are the other
// prototypes or the world's path roots.
std::vector<engine::SceneObject*> siblingsOf(const engine::SceneObject& o) {
  std::vector<engine::SceneObject*> list;
  if (const engine::Transform* p = o.transform().parent()) {
    for (engine::Transform* c : p->children()) list.push_back(&c->object());
  } else {
    list = isPrototype(o) ? o.world().rootsOf(&o.world().prototypes()) : o.world().pathRoots();
  }
  return list;
}

// "Coin[2]" gives name "Coin" and index 2, and plain "Coin" gives index 0. "[2]" has nothing
// before the bracket and is taken as a name; "Coin[x]" and "Coin[]" are refused.
bool parseSegment(const std::string& seg, std::string& name, std::size_t& index) {
  index = 0;
  name = seg;
  if (seg.size() >= 3 && seg.back() == ']') {
    const auto open = seg.rfind('[');
    if (open == std::string::npos || open == 0) return true;
    const char* b = seg.data() + open + 1;
    const char* e = seg.data() + seg.size() - 1;
    auto r = std::from_chars(b, e, index);
    if (r.ec != std::errc() || r.ptr != e) return false;
    name = seg.substr(0, open);
  }
  return true;
}

}  // namespace

std::string pathOf(const engine::SceneObject& object) {
  std::vector<std::string> parts;
  for (const engine::SceneObject* o = &object; o;) {
    // Counts the earlier siblings of the same name: the first "Coin" is written plain, the second
    // as "Coin[1]".
    std::size_t k = 0;
    for (engine::SceneObject* s : siblingsOf(*o)) {
      if (s == o) break;
      if (s->name() == o->name()) ++k;
    }
    parts.push_back(k ? o->name() + "[" + std::to_string(k) + "]" : o->name());
    const engine::Transform* p = o->transform().parent();
    o = p ? &p->object() : nullptr;
  }
  std::string path = isPrototype(object) ? std::string(kTemplatePrefix) : "";
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (it == parts.rbegin() ? "" : "/") + *it;
  return path;
}

// A leading or doubled slash makes an empty segment, which is refused; one trailing slash makes
// none and is accepted.
engine::SceneObject* findByPath(const engine::World& world, const std::string& path, std::string& error) {
  const bool inTemplates = path.starts_with(kTemplatePrefix);
  std::vector<std::string> segments;
  std::stringstream ss(inTemplates ? path.substr(kTemplatePrefix.size()) : path);
  for (std::string s; std::getline(ss, s, '/');) segments.push_back(s);
  if (segments.empty()) return error = "empty path", nullptr;
  std::vector<engine::SceneObject*> candidates = inTemplates ? world.rootsOf(&world.prototypes()) : world.pathRoots();
  engine::SceneObject* current = nullptr;
  for (const std::string& seg : segments) {
    std::string name;
    std::size_t index = 0;
    if (seg.empty() || !parseSegment(seg, name, index)) return error = "bad path segment \"" + seg + "\"", nullptr;
    current = nullptr;
    std::size_t seen = 0;
    // seen grows only on a name match, so for "Coin[1]" the first "Coin" is passed over and the
    // second is taken.
    for (engine::SceneObject* c : candidates)
      if (c->name() == name && seen++ == index) {
        current = c;
        break;
      }
    if (!current) return error = "no object at \"" + path + "\"", nullptr;
    candidates.clear();
    for (engine::Transform* t : current->transform().children()) candidates.push_back(&t->object());
  }
  return current;
}

// Looks at all four keys, while select stops at the first one it can use.
std::string selectorTypeError(const nlohmann::json& req) {
  for (const char* key : {"path", "name", "tag", "component"})
    if (req.contains(key) && !req[key].is_string()) return std::string("\"") + key + "\" must be a string";
  return "";
}

// "path" wins over "name", then "tag", then "component"; the first key present decides alone and
// the rest are not combined with it. On a null result, given tells a failed search (true) from a
// request that names nothing (false), which hoverOp takes as "off every object".
engine::SceneObject* select(const engine::World& world, const nlohmann::json& req, std::string& error, bool& given) {
  given = true;
  auto str = [&](const char* key) -> const nlohmann::json* { return req.contains(key) ? &req[key] : nullptr; };
  if (const auto* p = str("path")) {
    if (!p->is_string()) return error = "\"path\" must be a string", nullptr;
    return findByPath(world, p->get<std::string>(), error);
  }
  const char* keys[] = {"name", "tag", "component"};
  for (const char* key : keys) {
    const auto* v = str(key);
    if (!v) continue;
    if (!v->is_string()) return error = std::string("\"") + key + "\" must be a string", nullptr;
    const std::string want = v->get<std::string>();
    engine::SceneObject* found = nullptr;
    world.forEachObject([&](engine::SceneObject& o) {
      bool match = false;
      // Comparing pointers is enough here, because key is taken from this same array.
      if (key == keys[0]) match = o.name() == want;
      if (key == keys[1]) match = o.tag() == want;
      if (key == keys[2]) match = o.getComponentByType(want) != nullptr;
      if (match) found = &o;
      return !match;
    });
    if (!found) error = std::string("no object with ") + key + " \"" + want + "\"";
    return found;
  }
  given = false;
  error = "the request names no object (give \"path\", \"name\", \"tag\" or \"component\")";
  return nullptr;
}

}  // namespace app
