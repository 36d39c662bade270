#pragma once
// Object-bound tweens: local or world position, local rotation (Euler
// degrees), local scale, a graphic's alpha, and plain floats fed to an
// update action.
//
//   Tweens::of(engine()).moveLocal(object(), {0, 40, 0}, 0.5f).ease(Ease::OutExpo).delay(0.2f)
//       .onComplete([] { ... });
//
// Rules every tween follows:
// - It is advanced in frame step 6, after the due delayed calls and routines,
//   in start order, in game time (so `timeScale` 0 holds it).
// - Its clock starts when it is made; after the start delay it reads the
//   property's value at that moment (not when it was made) and moves from
//   there, so a tween queued behind another starts where that one ended.
// - It ends exactly on its target; the completion action then runs once.
// - A ping-pong tween swings between its start and its target forever and
//   never completes; each leg uses the ease from its own start.
// - cancelAll stops an object's tweens without running completion actions.
// - A tween whose object (or graphic) is destroyed vanishes silently. Tweens
//   keep running while their object is inactive.
// - Rotation takes the shorter way round on each axis.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/frame_system.h"
#include "engine/math.h"

namespace engine {

class Engine;
class Graphic;
class SceneObject;
struct TweenState;

// Configures a tween right after it was started; every call is a no-op once
// the tween has ended or was cancelled, so a kept handle never dangles.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle& ease(Ease curve);
  // Seconds of game time, counted from the tween's creation, before it reads
  // its start value and moves. Negative counts as 0; ignored once started.
  TweenHandle& delay(float seconds);
  // Runs once when the tween reaches its target (never for ping-pong tweens,
  // never after a cancel).
  TweenHandle& onComplete(std::function<void()> action);
  TweenHandle& pingPong();
  // Still waiting or moving: not finished, not cancelled, target alive.
  bool isRunning() const;
  void cancel();

 private:
  friend class Tweens;
  explicit TweenHandle(std::weak_ptr<TweenState> tween) : tween_(std::move(tween)) {}
  std::weak_ptr<TweenState> tween_;
};

class Tweens : public FrameSystem {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The engine's tween system, made and registered on first use.
  static Tweens& of(Engine& engine);

  // Durations are seconds of game time; 0 (or negative) jumps to the target
  // at the first step after the delay.
  TweenHandle moveLocal(SceneObject& object, const Vec3& to, float seconds);
  TweenHandle move(SceneObject& object, const Vec3& worldTo, float seconds);
  TweenHandle rotateLocal(SceneObject& object, const Vec3& eulerDegrees, float seconds);
  TweenHandle scaleLocal(SceneObject& object, const Vec3& to, float seconds);
  // The graphic's colour alpha, kept within [0, 1]; bound to its object.
  TweenHandle alpha(Graphic& graphic, float to, float seconds);
  // Calls `onUpdate` with each new value, `to` exactly at the end; bound to
  // `object` for cancelling and lifetime. From and to are fixed here.
  TweenHandle value(SceneObject& object, float from, float to, float seconds, std::function<void(float)> onUpdate);

  void cancelAll(const SceneObject& object);
  bool isTweening(const SceneObject& object) const;
  // Tweens still waiting or moving (cancelled ones may linger until the next step).
  std::size_t count() const;

  void lateStep(float dtSeconds) override;

 private:
  TweenHandle add(std::shared_ptr<TweenState> tween);
  void compact();

  Engine& engine_;
  std::vector<std::shared_ptr<TweenState>> tweens_;  // start order
  bool stepping_ = false;
  bool hasDead_ = false;
};

}  // namespace engine
