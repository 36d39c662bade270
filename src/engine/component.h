#pragma once
// Base of every component. The engine calls the hooks below at the moments
// documented in engine/time.h; game classes keep their own names for
// everything else.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class Collision;
class Engine;
class SceneObject;
class Transform;
class TypeInfo;
class World;

class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual const TypeInfo& type() const = 0;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool isEnabled() const { return enabled_; }
  // Same hooks as when the game flips the flag itself: enabled()/disabled()
  // run only while the object is active in the scene.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Delayed calls of this component's own reflected methods, in game time.
  // An unknown name is logged and ignored. They survive deactivation and die
  // with the component.
  void callLater(std::string_view method, float delaySeconds);
  void callRepeating(std::string_view method, float firstDelaySeconds, float intervalSeconds);
  void cancelCall(std::string_view method);
  void cancelCalls();
  bool isCallPending(std::string_view method) const;

  // The same calls naming the method by member (callLater(&Belt::Stop, 1)):
  // a misspelt name does not compile, and the member is looked up in the
  // class's reflection table like a name, so a method the class does not
  // describe is logged and ignored.
  using Action = void (Component::*)();
  template <class C>
  static Action asAction(void (C::*method)()) {
    static_assert(std::is_base_of_v<Component, C>, "a delayed call names a member of a component");
    return static_cast<Action>(method);
  }
  template <class C>
  void callLater(void (C::*method)(), float delaySeconds) {
    callLaterAction(asAction(method), delaySeconds, 0, false);
  }
  template <class C>
  void callRepeating(void (C::*method)(), float firstDelaySeconds, float intervalSeconds) {
    callLaterAction(asAction(method), firstDelaySeconds, intervalSeconds, true);
  }
  template <class C>
  void cancelCall(void (C::*method)()) {
    cancelAction(asAction(method));
  }
  template <class C>
  bool isCallPending(void (C::*method)()) const {
    return isActionPending(asAction(method));
  }

  // Timed routines: the first step runs at once; they stop when the object is
  // deactivated or destroyed, or by handle.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

 protected:
  // True once created() has run (the object has been active in a frame).
  bool isAwake() const { return awoken_; }

  // Lifecycle hooks.
  virtual void created() {}
  virtual void enabled() {}
  virtual void started() {}
  virtual void tick() {}
  virtual void physicsTick() {}
  virtual void triggerEntered(Collider&) {}
  virtual void collisionEntered(Collision&) {}
  virtual void disabled() {}
  virtual void destroyed() {}

 private:
  void callLaterAction(Action action, float firstDelaySeconds, float intervalSeconds, bool repeating);
  void cancelAction(Action action);
  bool isActionPending(Action action) const;
  friend class World;
  friend class Engine;
  friend class PhysicsDispatch;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool live_ = false;  // enabled() ran and disabled() has not since
  bool dead_ = false;
  std::uint32_t tickSlot_ = 0;  // in the world's tick list, for classes that tick
  std::uint32_t physicsTickSlot_ = 0;
};

}  // namespace engine

#include "engine/scene_object.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
}  // namespace engine
