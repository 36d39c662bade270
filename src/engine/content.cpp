/*
 * Reads a directory of JSON (build list, assets, templates, scenes) and builds world objects from
 * it. loadDirectory checks the files, expands scene includes into plain object lists and keeps
 * scenes and templates as JSON; applyOverride edits the kept scenes; buildTemplates and buildScene
 * run a Builder over the result. Order matters: an override must come before the scene is built,
 * and templates must be built before a scene that refers to one. Failures return false with a
 * message in error.
 */
#include "engine/content.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/reflect_table.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

bool readFile(const fs::path& path, Json& out, const std::string& shown, std::string& error) {
  return readJsonFile(path, shown, out, error);
}

// Objects deeper than this are refused: every walk of the object tree (building, naming,
// destroying) may then recurse without running out of stack. Shipped scenes nest under 10.
constexpr int kMaxObjectDepth = 64;
// Include files including include files; a chain this long is surely a mistake.
constexpr std::size_t kMaxIncludeChain = 16;

std::string objectLabel(const Json& o) {
  // The id wins over the name. contains() has to be asked first, because operator[] on a const
  // Json needs the key to exist.
  if (o.contains("id") && o["id"].is_string()) return clipped(o["id"].get<std::string>());
  if (o.contains("name") && o["name"].is_string()) return clipped(o["name"].get<std::string>());
  return "?";
}

// Refuses an object tree deeper than kMaxObjectDepth; walks with its own stack.
bool checkObjectDepth(const Json& objects, const std::string& shown, std::string& error) {
  // Each entry is a list of objects and the level it sits on, starting at 1. An object on level 64
  // is accepted, but not if it has a "children" key, even an empty one, since those children would
  // be on level 65.
  std::vector<std::pair<const Json*, int>> todo{{&objects, 1}};
  while (!todo.empty()) {
    const auto [list, depth] = todo.back();
    todo.pop_back();
    // A "children" value of the wrong kind is let through here; createObjectIn reports it when the
    // object is built.
    if (!list->is_array()) continue;
    for (const Json& o : *list) {
      if (!o.is_object() || !o.contains("children")) continue;
      if (depth >= kMaxObjectDepth)
        return error = shown + ": object \"" + objectLabel(o) + "\" has children nested deeper than " +
                       std::to_string(kMaxObjectDepth) + " levels",
               false;
      todo.push_back({&o["children"], depth + 1});
    }
  }
  return true;
}

// Builds objects from one or more files that may refer to each other's
// templates. Two passes: every object and component first, then the fields,
// so a reference can point anywhere in the file.
class Builder : public DecodeContext {
 public:
  // Keeps references, so the world, the assets and the template map must outlive the builder. The
  // map is read only when a reference is resolved, which lets buildTemplates fill it after
  // constructing the builder.
  Builder(World& world, const Assets& assets, const std::map<std::string, SceneObject*>& templates)
      : world_(world), assets_(assets), templates_(templates) {}

  bool createAll(const std::string& file, const Json& objects, Scene& scene, SceneObject* parent, std::string& error) {
    file_ = file;
    // The comma form used throughout this code assigns the message to error and then returns false
    // (or nullptr).
    if (!objects.is_array()) return error = file + ": \"objects\" must be an array", false;
    for (const Json& o : objects)
      if (!createObject(o, scene, parent, error)) return false;
    return true;
  }

  bool createOne(const std::string& file, const Json& object, Scene& scene, std::string& error) {
    file_ = file;
    return createObject(object, scene, nullptr, error);
  }

  // Second pass: fills the fields of the components that createAll or createOne placed, in the
  // order they were placed. Run it once everything is created, because a reference to an object
  // not yet in ids_ would fail. It stops at the first bad field and leaves earlier ones set.
  bool decodeAll(std::string& error) {
    for (Pending& p : pending_) {
      // resolveObject names file_ in its message, so it must follow the component being decoded.
      file_ = p.file;
      for (const auto& [key, value] : p.json->items()) {
        // Both were already used in the first pass and are not reflected fields.
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = p.component->type().field(key);
        const std::string where = p.file + ": object \"" + p.objectLabel + "\", " + p.component->type().name() + ".";
        if (!f) {
          error =
              where + key + ": no such field (" + p.component->type().name() + " has: " + fieldList(*p.component) + ")";
          return false;
        }
        std::string err;
        if (!f->decode(static_cast<Component*>(p.component), value, *this, err)) {
          // A decoder may return an error that begins with a path inside the field. For field
          // "points", the error "[2]: bad" is joined directly as "points[2]: bad", while a plain
          // "bad" becomes "points: bad".
          error = where + key + (err.starts_with("[") || err.starts_with(".") ? "" : ": ") + err;
          return false;
        }
      }
    }
    pending_.clear();
    return true;
  }

  // Turns a reference in the JSON into an object. "template:brick" loses its 9-character prefix
  // and is looked up as "brick" among the template roots; other strings must be an id given to an
  // object by this same builder. Returns null with err set when nothing fits.
  SceneObject* resolveObject(const Json& v, std::string& err) override {
    if (!v.is_string()) return err = "expected an object id (a string), got " + describeJson(v), nullptr;
    const std::string id = v.get<std::string>();
    if (id.starts_with("template:")) {
      auto it = templates_.find(id.substr(9));
      if (it == templates_.end()) return err = "no template \"" + id.substr(9) + "\"", nullptr;
      return it->second;
    }
    auto it = ids_.find(id);
    if (it == ids_.end()) return err = "no object with id \"" + id + "\" in " + file_, nullptr;
    return it->second;
  }

  const Asset* resolveAsset(std::string_view kind, const Json& v, std::string& err) override {
    if (!v.is_string())
      return err = "expected the name of a " + std::string(kind) + ", got " + describeJson(v), nullptr;
    // A null result always comes with err filled in.
    const Asset* a = assets_.find(kind, v.get<std::string>());
    if (!a) err = "no " + std::string(kind) + " named \"" + v.get<std::string>() + "\" in assets";
    return a;
  }

  SceneObject* byId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

 private:
  // A placed component whose fields are still to be read. Both pointers are borrowed: the
  // component belongs to its object, and json points into the scene or template definition, which
  // must stay in place and unchanged until decodeAll has run.
  struct Pending {
    std::string file;
    std::string objectLabel;
    Component* component;
    const Json* json;
  };

  static std::string fieldList(const Component& c) {
    std::string s;
    for (const auto& f : c.type().fields()) s += (s.empty() ? "" : ", ") + f.name;
    return s.empty() ? "none" : s;
  }

  bool vec3(const Json& o, const char* key, Vec3& out, const std::string& where, std::string& error) {
    // A missing key leaves out as the caller set it, so an object without "scale" keeps 1, 1, 1.
    if (!o.contains(key)) return true;
    std::string err;
    if (!Codec<Vec3>::decode(o[key], out, *this, err)) return error = where + key + ": " + err, false;
    return true;
  }

  // Wraps createObjectIn to switch file_ for one object and its subtree. Children come back
  // through here, so file_ is put back on success and failure alike; otherwise the next sibling
  // would be reported under the included file.
  bool createObject(const Json& o, Scene& scene, SceneObject* parent, std::string& error) {
    // Objects that came from an included file report that file.
    const std::string outerFile = file_;
    if (o.is_object() && o.contains("$file") && o["$file"].is_string()) file_ = o["$file"].get<std::string>();
    const bool ok = createObjectIn(o, scene, parent, error);
    file_ = outerFile;
    return ok;
  }

  bool createObjectIn(const Json& o, Scene& scene, SceneObject* parent, std::string& error) {
    const std::string label = o.is_object() ? objectLabel(o) : "?";
    const std::string where = file_ + ": object \"" + label + "\", ";
    if (!o.is_object()) return error = file_ + ": an object entry must be a JSON object, got " + describeJson(o), false;
    // "$file" is accepted because expandIncludes adds it, though the message does not offer it to
    // authors. "include" is not a key: it is expanded for scenes only, so a template that uses it
    // is refused here.
    static const std::set<std::string> kKeys = {"id",       "name",  "tag",        "active",   "position",
                                                "rotation", "scale", "components", "children", "$file"};
    for (const auto& [key, value] : o.items())
      if (!kKeys.count(key))
        return error = where + key +
                       ": unknown key (expected id, name, tag, active, position, rotation, scale, "
                       "components, children)",
               false;
    // Reads an optional string. A missing key counts as success and leaves out alone, which is how
    // tag stays "Untagged".
    auto str = [&](const char* key, std::string& out) {
      if (!o.contains(key)) return true;
      if (!o[key].is_string()) return error = where + key + ": expected a string, got " + describeJson(o[key]), false;
      out = o[key].get<std::string>();
      return true;
    };
    std::string id, name, tag = "Untagged";
    if (!str("id", id) || !str("name", name) || !str("tag", tag)) return false;
    // {"id": "door"} alone gives an object named "door"; with neither key there is nothing to call
    // it and it is refused.
    if (name.empty()) name = id;
    if (name.empty()) return error = file_ + ": an object needs a \"name\" or an \"id\"", false;
    bool active = true;
    if (o.contains("active")) {
      if (!o["active"].is_boolean())
        return error = where + "active: expected true or false, got " + describeJson(o["active"]), false;
      active = o["active"].get<bool>();
    }
    Vec3 pos, rot, scale{1, 1, 1};
    if (!vec3(o, "position", pos, where, error) || !vec3(o, "rotation", rot, where, error) ||
        !vec3(o, "scale", scale, where, error))
      return false;

    // All the object's own keys except components and children have been checked by now. From here
    // on a failure leaves the objects built so far in the scene, so the caller decides what to do
    // with it; validateAll removes its scratch scene either way.
    SceneObject& obj = world_.createObject(name, scene, parent);
    world_.setContentId(obj, id.empty() ? name : id);
    obj.setTag(tag);
    world_.setActiveFlagQuietly(obj, active);
    obj.transform().setLocalPosition(pos);
    obj.transform().setLocalEulerAngles(rot);
    obj.transform().setLocalScale(scale);
    // Only a written id can be the target of a reference. {"name": "Wall"} gets "Wall" as its
    // content id above but is not entered here, so a field naming "Wall" does not find it.
    if (!id.empty()) {
      // Ids must be unique within one builder: across a scene with its includes, or across all
      // templates together, since buildTemplates uses a single builder for them.
      if (ids_.count(id)) return error = file_ + ": object id \"" + id + "\" is used twice", false;
      ids_[id] = &obj;
    }

    if (o.contains("components")) {
      const Json& comps = o["components"];
      if (!comps.is_array()) return error = where + "components: expected an array, got " + describeJson(comps), false;
      for (const Json& c : comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return error = where + "components: each entry needs a \"type\" string", false;
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::find(type);
        if (!info) return error = where + "component \"" + type + "\": no such component type", false;
        std::unique_ptr<Component> comp = info->create();
        // create() gives null for a type that cannot be instantiated.
        if (!comp) return error = where + "component \"" + type + "\": is abstract and cannot be placed", false;
        if (c.contains("enabled") && !c["enabled"].is_boolean())
          return error = where + type + ".enabled: expected true or false, got " + describeJson(c["enabled"]), false;
        // The component is handed over to the object; the reference is kept for the second pass.
        Component& placed = obj.attach(std::move(comp));
        // Fields are read in the second pass; remember which file they came from.
        if (c.contains("enabled")) world_.setEnabledQuietly(placed, c["enabled"].get<bool>());
        pending_.push_back({file_, label, &placed, &c});
      }
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) return error = where + "children: expected an array", false;
      // Recursion is bounded by the depth checks made in loadDirectory.
      for (const Json& child : o["children"])
        if (!createObject(child, scene, &obj, error)) return false;
    }
    return true;
  }

  World& world_;
  const Assets& assets_;
  const std::map<std::string, SceneObject*>& templates_;
  std::string file_;
  std::map<std::string, SceneObject*> ids_;
  std::vector<Pending> pending_;
};

// Writes default values for overrides: references come out as null.
class DefaultsEncoder : public EncodeContext {
 public:
  Json objectRef(const SceneObject& o) override { return o.contentId(); }
};

// Finds the object at a path of names, one level per segment; `at` must be below segments.size().
// A segment such as "Belt[1]" means the second object called "Belt" in that list, and plain "Belt"
// the same as "Belt[0]". Returns null when there is no such object.
const Json* findByPath(const Json& objects, const std::vector<std::string>& segments, std::size_t at) {
  if (!objects.is_array()) return nullptr;
  std::string name = segments[at];
  std::size_t index = 0;
  // The last "[" is taken, and only if the segment ends in "]", so other brackets remain part of
  // the name.
  if (auto open = name.rfind('['); open != std::string::npos && name.back() == ']') {
    const char* first = name.data() + open + 1;
    const char* last = name.data() + name.size() - 1;
    const auto parsed = std::from_chars(first, last, index);
    // Not a number (or too large to be one): no object can have that index.
    if (parsed.ec != std::errc() || parsed.ptr != last) return nullptr;
    name = name.substr(0, open);
  }
  std::size_t seen = 0;
  for (const Json& o : objects) {
    if (!o.is_object()) continue;
    // Same fallback as in createObjectIn: an object without a name goes by its id.
    std::string n = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                    : o.contains("id") && o["id"].is_string()   ? o["id"].get<std::string>()
                                                                : "";
    if (n != name) continue;
    // seen counts the objects with this name that came earlier. For index 1 the first match
    // compares 0 and is skipped, the second compares 1 and is taken.
    if (seen++ != index) continue;
    if (at + 1 == segments.size()) return &o;
    // The search commits to this object: if the rest of the path is not below it, later siblings
    // of the same name are not tried.
    return o.contains("children") ? findByPath(o["children"], segments, at + 1) : nullptr;
  }
  return nullptr;
}

// Replaces {"include": "parts/x.json"} entries of an object list (at any
// depth) by the objects of that file, each marked with its file for messages.
// `chain` holds the files being expanded, outermost first, so a cycle is named.
bool expandIncludes(Json& objects, const fs::path& sceneDir, std::vector<std::string>& chain, int objectDepth,
                    std::string& error) {
  // Not an error here; createAll or createObjectIn reports a list of the wrong kind when the scene
  // is built.
  if (!objects.is_array()) return true;
  const std::string& shown = chain.back();
  if (objectDepth > kMaxObjectDepth)
    return error = shown + ": objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels", false;
  Json out = Json::array();
  for (Json& o : objects) {
    if (o.is_object() && o.contains("include")) {
      if (o.size() != 1 || !o["include"].is_string())
        return error = shown + ": an include entry is {\"include\": \"file.json\"} and nothing else", false;
      const std::string rel = o["include"].get<std::string>();
      // A path starting with "/" would replace sceneDir altogether when the two are joined below.
      // ".." is refused wherever it appears, even inside a file name.
      if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/'))
        return error = shown + ": include \"" + clipped(rel) + "\" must stay inside the scenes folder", false;
      const std::string incShown = "scenes/" + rel;
      // Only files still being expanded count, so a scene may include the same part several times
      // side by side. If a.json includes b.json, which includes a.json again, the message reads
      // "scenes/a.json -> scenes/b.json -> scenes/a.json".
      if (std::find(chain.begin(), chain.end(), incShown) != chain.end()) {
        std::string cycle;
        for (auto it = std::find(chain.begin(), chain.end(), incShown); it != chain.end(); ++it) cycle += *it + " -> ";
        return error = shown + ": include cycle: " + cycle + incShown, false;
      }
      // The scene file itself is the first of the 16, which leaves room for 15 includes nested in
      // one another.
      if (chain.size() >= kMaxIncludeChain)
        return error = shown + ": includes nest deeper than " + std::to_string(kMaxIncludeChain) + " files", false;
      Json inc;
      if (!readFile(sceneDir / rel, inc, incShown, error)) return false;
      // A part file may hold a single object; it is treated as a list of one.
      if (inc.is_object()) inc = Json::array({inc});
      if (!inc.is_array()) return error = incShown + ": expected an object or a list of objects", false;
      chain.push_back(incShown);
      // Included objects take the place of the include entry, so they stay on the same level and
      // the depth limit counts across files.
      const bool expanded = expandIncludes(inc, sceneDir, chain, objectDepth, error);
      chain.pop_back();
      if (!expanded) return false;
      // Marked with an explicit stack: the depth was checked, but one walk less to worry about.
      std::vector<Json*> unmarked;
      for (Json& item : inc) unmarked.push_back(&item);
      while (!unmarked.empty()) {
        Json& obj = *unmarked.back();
        unmarked.pop_back();
        if (!obj.is_object()) continue;
        // Nested includes were expanded, and so marked, by the call above. Keeping their mark
        // makes an object report the innermost file it was written in.
        if (!obj.contains("$file")) obj["$file"] = incShown;
        if (obj.contains("children") && obj["children"].is_array())
          for (Json& c : obj["children"]) unmarked.push_back(&c);
      }
      // The objects are spliced in where the include stood, so the written order is kept.
      for (Json& item : inc) out.push_back(std::move(item));
      continue;
    }
    if (o.is_object() && o.contains("children") &&
        !expandIncludes(o["children"], sceneDir, chain, objectDepth + 1, error))
      return false;
    out.push_back(std::move(o));
  }
  // Entries are moved out along the way, so after a failure the old list is partly emptied and
  // must be dropped, as loadDirectory does.
  objects = std::move(out);
  return true;
}

}  // namespace

bool Content::readJson(const std::string& relative, Json& out, std::string& error) const {
  // The path is relative to the directory last given to loadDirectory.
  return readFile(dir_ / relative, out, relative, error);
}

// A scene of the same name is replaced. Using def.name as the key here is fine, because std::move
// is only a cast and the assignment runs after the lookup.
void Content::addScene(SceneDef def) { scenes_[def.name] = std::move(def); }

// A template given without a file gets a path for messages from its name: "brick" becomes
// "templates/brick.json". An earlier template of that name is replaced.
void Content::addTemplate(std::string name, Json root, std::string file) {
  templates_[name] = SceneDef{name, file.empty() ? "templates/" + name + ".json" : file, std::move(root)};
}

bool Content::loadDirectory(const fs::path& dir, Assets& assets, std::string& error) {
  dir_ = dir;
  Json build;
  if (!readFile(dir / "build.json", build, "build.json", error)) return false;
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
    return error = "build.json: expected {\"scenes\": [scene names in build order]}", false;
  // Only the build list starts afresh; scenes and templates added before this call are kept.
  buildList_.clear();
  for (const Json& s : build["scenes"]) {
    if (!s.is_string()) return error = "build.json: scenes: expected scene names, got " + describeJson(s), false;
    buildList_.push_back(s.get<std::string>());
  }

  // Maps the plural group names in the files to the singular kinds that the asset store and
  // resolveAsset use.
  static const std::map<std::string, std::string> kAssetKinds = {{"sprites", "sprite"},
                                                                 {"clips", "clip"},
                                                                 {"textures", "texture"},
                                                                 {"materials", "material"},
                                                                 {"animations", "animation"}};
  if (fs::is_directory(dir / "assets")) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "assets"))
      if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the order of adding, and so the first
    // error reported, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      const std::string shown = "assets/" + f.filename().string();
      Json j;
      if (!readFile(f, j, shown, error)) return false;
      if (!j.is_object()) return error = shown + ": expected an object of asset groups", false;
      for (const auto& [group, entries] : j.items()) {
        auto kind = kAssetKinds.find(group);
        if (kind == kAssetKinds.end())
          return error = shown + ": unknown asset group \"" + group +
                         "\" (expected sprites, clips, textures, materials, animations)",
                 false;
        if (!entries.is_object()) return error = shown + ": " + group + ": expected an object of named assets", false;
        for (const auto& [name, def] : entries.items()) {
          if (!def.is_object()) return error = shown + ": " + group + "." + name + ": expected an object", false;
          std::string bad;
          if (!assets.add(kind->second, name, def, bad))
            return error = shown + ": " + group + "." + name + (bad.starts_with(".") ? "" : ": ") + bad, false;
        }
      }
    }
  }

  if (fs::is_directory(dir / "templates")) {
    for (const auto& e : fs::directory_iterator(dir / "templates")) {
      if (e.path().extension() != ".json") continue;
      Json j;
      const std::string shown = "templates/" + e.path().filename().string();
      if (!readFile(e.path(), j, shown, error)) return false;
      // The template is wrapped in a list so that its root counts as level 1, like a scene's top
      // objects.
      if (!checkObjectDepth(Json::array({j}), shown, error)) return false;
      addTemplate(e.path().stem().string(), std::move(j), shown);
    }
  }

  for (const std::string& name : buildList_) {
    // This also keeps a scene that was added under this name before loading; its file is then not
    // read.
    if (scenes_.count(name)) continue;  // listed twice: read once
    const std::string shown = "scenes/" + name + ".json";
    Json j;
    if (!readFile(dir / "scenes" / (name + ".json"), j, shown, error)) return false;
    if (!j.is_object() || !j.contains("objects"))
      return error = shown + ": expected {\"name\": ..., \"objects\": [...]}", false;
    // The chain starts with the scene itself, so an include that leads back to it is caught as a
    // cycle.
    std::vector<std::string> chain{shown};
    if (!expandIncludes(j["objects"], dir / "scenes", chain, 1, error)) return false;
    addScene(SceneDef{name, shown, std::move(j)});
  }
  return true;
}

const SceneDef* Content::scene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

const SceneDef* Content::sceneAt(int buildIndex) const {
  // The negative test has to come before the cast, which would turn -1 into a huge index.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) return nullptr;
  return scene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

SceneObject* Content::templateRoot(const std::string& name) const {
  auto it = templateRoots_.find(name);
  return it == templateRoots_.end() ? nullptr : it->second;
}

// Builds all templates into the prototypes scene with one builder, creating every one before any
// field is read, so templates can refer to each other in either direction.
bool Content::buildTemplates(World& world, std::string& error) {
  templateRoots_.clear();
  Builder b(world, world.engine().assets(), templateRoots_);
  std::map<std::string, SceneObject*> roots;
  for (const auto& [name, def] : templates_) {
    if (!def.root.is_object()) return error = def.file + ": a template is one object", false;
    // createOne reports only success, so the new root is found by position: with 2 roots before
    // the call, it is the one at index 2.
    const std::size_t before = world.prototypes().roots.size();
    if (!b.createOne(def.file, def.root, world.prototypes(), error)) return false;
    roots[name] = world.prototypes().roots[before];
  }
  // Must happen before decodeAll: the builder refers to templateRoots_, and "template:" references
  // are looked up there.
  templateRoots_ = roots;
  return b.decodeAll(error);
}

// Each scene gets its own builder, so ids need only be unique within a scene, and a reference
// cannot reach an object of another scene. The fields are decoded only if every object was
// created.
bool Content::buildScene(World& world, const SceneDef& def, Scene& scene, std::string& error) const {
  Builder b(world, world.engine().assets(), templateRoots_);
  return b.createAll(def.file, def.root.at("objects"), scene, nullptr, error) && b.decodeAll(error);
}

// Builds each stored scene into a scratch scene to find errors early, and removes it again whether
// or not it built. Templates must be built first, or "template:" references fail.
bool Content::validateAll(World& world, std::string& error) const {
  for (const auto& [name, def] : scenes_) {
    Scene& scratch = world.addScene(name + " (check)", -1);
    const bool ok = buildScene(world, def, scratch, error);
    world.removeScene(scratch);
    if (!ok) return false;
  }
  return true;
}

// Changes one field in the stored scene JSON, so objects already built are not affected. In
// 'Level/Belt[1]/Mover.speed=2' the last slash before the "=" separates the object path
// "Level/Belt[1]" from "Mover.speed", and the value is read as JSON.
bool Content::applyOverride(const std::string& assignment, World& world, std::string& error) {
  const std::string shown = "--set '" + clipped(assignment) + "'";
  // The first "=" splits the assignment, so the value may contain more of them.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) return error = shown + ": expected PATH/Component.field=JSON", false;
  const std::string lhs = assignment.substr(0, eq);
  Json value;
  if (!parseJson(assignment.substr(eq + 1), shown + ": the value", value, error)) return false;
  const std::size_t slash = lhs.rfind('/');
  if (slash == std::string::npos || slash == 0) return error = shown + ": expected PATH/Component.field=JSON", false;
  const std::string objectPath = lhs.substr(0, slash);
  const std::string member = lhs.substr(slash + 1);
  // The first dot ends the component name; what follows may be a path into the field.
  const std::size_t dot = member.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
    return error = shown + ": expected Component.field after the object path", false;
  const std::string typeName = member.substr(0, dot);
  const auto [fieldName, rest] = splitFieldPath(member.substr(dot + 1));
  const TypeInfo* type = ComponentRegistry::find(typeName);
  if (!type) return error = shown + ": no component type \"" + typeName + "\"", false;
  const FieldInfo* field = type->field(fieldName);
  if (!field) return error = shown + ": " + typeName + " has no field \"" + fieldName + "\"", false;

  // The path becomes one segment per level, here "Level" and "Belt[1]", as findByPath expects.
  std::vector<std::string> segments;
  std::stringstream ss(objectPath);
  for (std::string s; std::getline(ss, s, '/');) {
    if (s.empty()) return error = shown + ": empty name in the object path", false;
    segments.push_back(s);
  }
  int matched = 0;
  // Every scene that has an object at this path is changed, not just the first one.
  for (auto& [name, def] : scenes_) {
    const Json* found = findByPath(def.root.at("objects"), segments, 0);
    if (!found) continue;
    // findByPath only offers a const view; the JSON belongs to scenes_, which this method may
    // change.
    Json& obj = const_cast<Json&>(*found);
    if (!obj.contains("components")) return error = shown + ": the object has no " + typeName, false;
    Json* comp = nullptr;
    for (Json& c : obj["components"])
      if (c.is_object() && c.value("type", "") == typeName) {
        comp = &c;
        break;
      }
    if (!comp) return error = shown + ": the object in " + def.file + " has no " + typeName, false;
    Json current;
    if (comp->contains(fieldName)) {
      current = (*comp)[fieldName];
    } else {
      // The scene leaves the field out, so its default is taken from a throwaway component.
      // Writing one part of the field then keeps the default of the others.
      std::unique_ptr<Component> defaults = type->create();
      DefaultsEncoder enc;
      current = field->encode(static_cast<const Component*>(defaults.get()), enc);
    }
    std::string err;
    // Without a further path the value replaces the whole field; otherwise only the part at that
    // path is written.
    if (rest.empty())
      current = value;
    else if (!writeJsonPath(current, rest, value, err))
      return error = shown + ": " + err, false;
    (*comp)[fieldName] = current;
    ++matched;
  }
  (void)world;
  // A path that fits no scene is an error, so a misspelt name does not go unnoticed.
  if (matched == 0) return error = shown + ": no object at \"" + objectPath + "\" in any scene", false;
  return true;
}

}  // namespace engine
