#pragma once
// Loads content/: the build list, scenes, templates and assets (all JSON).
// Everything is checked at start-up, so a malformed file is refused with one
// message naming the file, object, component and field before any frame runs.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Assets;
struct Scene;
class SceneObject;

struct SceneDef {
  std::string name;
  std::string file;  // relative to the content folder, for messages
  nlohmann::json root;
};

class Content {
 public:
  // Reads build.json, assets/*.json, templates/*.json and the scenes the
  // build list names. False with `error` set on the first problem.
  bool loadDirectory(const std::filesystem::path& dir, Assets& assets, std::string& error);
  // For tests: scenes and templates given directly.
  void addScene(SceneDef def);
  void addTemplate(std::string name, nlohmann::json root, std::string file = "");
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

  const std::vector<std::string>& buildList() const { return buildList_; }
  const SceneDef* scene(const std::string& name) const;
  const SceneDef* sceneAt(int buildIndex) const;
  const std::filesystem::path& directory() const { return dir_; }
  // Extra JSON files such as settings.json, read on demand.
  bool readJson(const std::string& relative, nlohmann::json& out, std::string& error) const;

  // Builds the prototypes of every template into the world (no hooks run).
  bool buildTemplates(World& world, std::string& error);
  // Builds a scene's objects into `scene` (no hooks run; World::awaken does that).
  bool buildScene(World& world, const SceneDef& def, Scene& scene, std::string& error) const;
  // Builds every scene once into a scratch scene and throws it away, so bad
  // fields and dangling references are found at start-up.
  bool validateAll(World& world, std::string& error) const;

  // Applies a "PATH/Component.field=JSON" override to every scene that has
  // the object; false with a message when the path or value does not fit.
  bool applyOverride(const std::string& assignment, World& world, std::string& error);

  SceneObject* templateRoot(const std::string& name) const;

 private:
  std::filesystem::path dir_;
  std::vector<std::string> buildList_;
  std::map<std::string, SceneDef> scenes_;
  std::map<std::string, SceneDef> templates_;
  std::map<std::string, SceneObject*> templateRoots_;
};

}  // namespace engine
