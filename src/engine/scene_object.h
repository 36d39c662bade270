#pragma once
// A node of the scene: name, tag, active flag, transform and components.
// Owned by the World; everything else holds it by Ref or plain pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class Component;
class Engine;
class World;
struct Scene;

// Hears when an object's active-in-scene state flips (and when it dies,
// which counts as going inactive) or when it is renamed: a pool keeps its
// idle copies in order this way instead of looking at every copy.
class ActivityListener {
 public:
  virtual void activityChanged(SceneObject& object) = 0;
  virtual void renamed(SceneObject& object, const std::string& oldName) = 0;

 protected:
  ~ActivityListener() = default;
};

class SceneObject : public Lifetime {
 public:
  SceneObject(World& world, std::uint64_t uid, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return *name_; }
  void setName(std::string name);
  const std::string& tag() const { return *tag_; }
  void setTag(std::string_view tag);
  bool compareTag(std::string_view tag) const { return *tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Own flag and every parent's.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  Engine& engine() const;
  Scene* scene() const { return scene_; }
  std::uint64_t uid() const { return uid_; }
  // Id from the content file (or template) it was made from; empty for runtime objects.
  const std::string& contentId() const { return *contentId_; }
  bool isPrototype() const { return prototype_; }
  bool isDestroyPending() const { return destroyPending_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  Component* getComponentByType(std::string_view typeName) const;

  // Adds a component; it is created/enabled at once when the object is active.
  template <class T>
  T& addComponent() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);

  // One listener per object; it is heard only while `owner` lives.
  void setActivityListener(ActivityListener* listener, const Lifetime& owner);

 private:
  void tellActivity();
  friend class World;
  friend class ContentLoader;
  World& world_;
  std::uint64_t uid_;
  // Names, tags and content ids come from a small set (the content's, and a
  // copy's "(Clone)") that thousands of copies share: each points at the
  // world's one stored text.
  const std::string* name_;
  const std::string* tag_;
  const std::string* contentId_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool prototype_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;  // hooks ran; freed at the end of the batch
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  ActivityListener* listener_ = nullptr;
  LifetimeToken listenerAlive_;
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace engine
