#pragma once
// Driver selectors: "A/B/C" paths from a scene root (a segment "Name[k]"
// picks the k-th same-named sibling), or the first object with a name, tag
// or component in hierarchy order. Inactive objects are found too.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

// The path that selects exactly this object ("Name[k]" only where k > 0).
std::string pathOf(const engine::SceneObject& object);
engine::SceneObject* findByPath(const engine::World& world, const std::string& path, std::string& error);
// Reads "path" / "name" / "tag" / "component" from a request; null with
// `error` when none is given or nothing matches (found = false then).
// The error for a selector key of the wrong type (a bad request, not "nothing found"), else "".
std::string selectorTypeError(const nlohmann::json& request);
engine::SceneObject* select(const engine::World& world, const nlohmann::json& request, std::string& error,
                            bool& selectorGiven);

}  // namespace app
