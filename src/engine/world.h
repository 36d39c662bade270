#pragma once
// Owns every scene object and drives the component lifecycle: creation,
// enabling, starting, ticking, disabling and destruction, in hierarchy order.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/internal/tick_list.h"
#include "engine/scene_object.h"

namespace engine {

class Component;
class Engine;

// A loaded scene: its build index and name and its root objects in order.
// Two special scenes always exist: the survivors of scene loads and the
// prototypes (templates) that copies are made from.
struct Scene {
  std::string name;
  int buildIndex = -1;
  enum class Kind { Loaded, Survivors, Prototypes } kind = Kind::Loaded;
  std::vector<SceneObject*> roots;
};

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const { return engine_; }

  // --- scenes
  Scene& addScene(std::string name, int buildIndex);
  Scene& survivors() { return *survivors_; }
  Scene& prototypes() { return *prototypes_; }
  const Scene& prototypes() const { return *prototypes_; }
  // Loaded scenes in load order (survivors and prototypes excluded).
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
  // Destroys every object of every loaded scene (hooks run), then drops the scenes.
  void unloadAllScenes();
  std::vector<SceneObject*> rootsOf(const Scene* scene) const;
  // Roots a driver path starts from: every loaded scene's, then the survivors'.
  std::vector<SceneObject*> pathRoots() const;

  // --- objects
  // A bare object with no hooks run (content loading fills it first).
  SceneObject& createObject(std::string name, Scene& scene, SceneObject* parent = nullptr);
  // Creates/enables the components of a freshly built subtree that is active.
  void awaken(SceneObject& root);
  // A copy of `original` (any object, typically a prototype) with fresh ids;
  // references inside the copied tree point into the copy. Active copies are
  // created and enabled at once.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Destruction takes effect at the end of the frame (frame step 7).
  void destroy(SceneObject& object);
  // Immediate; for scene unloads and shutdown paths, never from inside a tick.
  void destroyNow(SceneObject& object);
  void keepAcrossLoads(SceneObject& object);
  void setActive(SceneObject& object, bool active);
  void setComponentEnabled(Component& component, bool enabled);
  void reparent(SceneObject& object, SceneObject* parent, bool keepWorldPosition);
  void attachComponent(SceneObject& object, std::unique_ptr<Component> component);
  SceneObject* objectByUid(std::uint64_t uid) const;
  // Content building: flags set before the object ever wakes, so no hook runs.
  void setContentId(SceneObject& object, std::string_view id) { object.contentId_ = &sharedText(id); }
  void setActiveFlagQuietly(SceneObject& object, bool active) { object.activeSelf_ = active; }
  void setEnabledQuietly(Component& component, bool enabled);
  // One stored copy of a name, tag or content id, kept as long as the world:
  // the set of them is small and fixed by the content, whatever the copies.
  const std::string& sharedText(std::string_view text);
  // Destroys a scene's objects and forgets the scene.
  void removeScene(Scene& scene);

  // Visits objects depth-first in hierarchy order over pathRoots(); stop by returning false.
  void forEachObject(const std::function<bool(SceneObject&)>& visit) const;
  std::size_t objectCount() const { return objects_.size() - objectHoles_; }

  // --- frame steps
  void runStarts();
  void tickAll();
  void physicsTickAll();
  void flushDestroyed();
  std::size_t liveComponentCount() const;

  // A clock that rises with every change of a transform's local pose or
  // parent (see Transform::changeStamp).
  std::uint64_t nextPoseStamp() { return ++poseClock_; }

 private:
  void refreshActive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                     std::vector<SceneObject*>& turnedOff);
  void enableComponents(SceneObject& object);
  void disableComponents(SceneObject& object);
  void queueStart(Component& c);
  void setLive(Component& c, bool live);
  void enlist(Component& c);
  // Runs the hooks and detaches; the objects are freed by purgeDoomed().
  void destroyTree(SceneObject& object);
  void purgeDoomed();
  void compactLists();
  bool leaving(const Component& c) const;
  void collectTree(SceneObject& object, std::vector<SceneObject*>& out) const;
  void removeFromParentList(SceneObject& object);
  // The slot's index, or objects_.size() when no slot has that uid.
  std::size_t slotIndex(std::uint64_t uid) const;

  Engine& engine_;
  std::set<std::string, std::less<>> sharedTexts_;  // before the objects, which point into it
  // Every object, by uid. Uids only grow, so appending keeps the list sorted
  // and a lookup is a binary search; a freed object leaves a hole that is
  // closed once holes are half the list. A node per object in a hash map
  // cost more than the object's own flags and links.
  struct ObjectSlot {
    std::uint64_t uid;
    std::unique_ptr<SceneObject> object;  // null: a hole
  };
  std::vector<ObjectSlot> objects_;
  std::size_t objectHoles_ = 0;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> survivors_;
  std::unique_ptr<Scene> prototypes_;
  std::vector<Component*> components_;  // creation order; null holes are compacted
  // The same order, only classes that override tick / physicsTick: most
  // components (renderers, colliders, widgets) never need a visit.
  TickList tickers_;
  TickList physicsTickers_;
  std::vector<Component*> startQueue_;
  std::vector<std::uint64_t> destroyQueue_;  // uids: an entry may die with an earlier tree
  // Objects marked by destroy() and not yet gone. While none are, a tick
  // need not look at its object to learn whether it is leaving.
  std::size_t pendingObjects_ = 0;
  std::vector<std::uint64_t> doomed_;
  std::uint64_t nextUid_ = 1;
  std::uint64_t poseClock_ = 0;
  bool holes_ = false;
};

}  // namespace engine
