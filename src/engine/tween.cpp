/*
 * Runs timed changes of object transforms, graphic alpha and plain floats. Each factory call
 * builds a shared TweenState stamped with the current game time and appends it to the system's
 * list; the caller gets a handle with a weak pointer, so configuring or cancelling acts on that
 * same state. lateStep walks the list, reads the start value once the delay is over, then writes
 * eased values until the end. Ending or cancelling only sets a dead flag, and compact erases the
 * entries later, which keeps indices and pointers valid while callbacks run.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui.h"

namespace engine {

namespace {
// Same slack as the routine runner, so a routine that waits a tween's delay
// plus duration wakes in the frame that tween lands.
constexpr double kDueSlack = 1e-7;

// NaN fails the comparison too and becomes 0, so a stored delay or duration is never negative or
// NaN.
float nonNegative(float seconds) { return seconds > 0 ? seconds : 0; }

// Shortest signed turn from `from` to `to`, in (-180, 180].
float shortestTurn(float from, float to) {
  // fmod keeps the sign of the difference and leaves it within (-360, 360), so one correction is
  // enough. From 350 to 10 the difference is -340, which becomes a turn of +20.
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}
}  // namespace

struct TweenState {
  enum class Kind : std::uint8_t { LocalPosition, WorldPosition, LocalEuler, LocalScale, Alpha, Value };

  Kind kind = Kind::Value;
  Ease ease = Ease::Linear;
  bool pingPong = false;
  bool started = false;  // the start value has been read
  bool dead = false;
  Ref<SceneObject> object;
  const SceneObject* objectKey = nullptr;  // for cancelAll; compared, never followed
  Ref<Graphic> graphic;
  Vec3 from;
  Vec3 span;  // target - start (for rotation the shorter turn per axis)
  Vec3 to;
  double madeAt = 0;
  float delay = 0;
  float duration = 0;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;

  // Must hold before read or write, which follow object and graphic unchecked.
  bool targetAlive() const {
    if (!object) return false;
    return kind != Kind::Alpha || graphic;
  }

  Vec3 read() const {
    const Transform& t = object->transform();
    switch (kind) {
      case Kind::LocalPosition: return t.localPosition();
      case Kind::WorldPosition: return t.position();
      case Kind::LocalEuler: return t.localEulerAngles();
      case Kind::LocalScale: return t.localScale();
      case Kind::Alpha: return {graphic->color.a, 0, 0};
      case Kind::Value: return from;
    }
    return from;
  }

  void write(const Vec3& v) const {
    // Fetched before the switch, so even a Value tween needs a live object here.
    Transform& t = object->transform();
    switch (kind) {
      case Kind::LocalPosition: t.setLocalPosition(v); break;
      case Kind::WorldPosition: t.setPosition(v); break;
      case Kind::LocalEuler: t.setLocalEulerAngles(v); break;
      case Kind::LocalScale: t.setLocalScale(v); break;
      // Only the written value is clamped, not the path: a target of 1.5 rises past 1 inside the
      // tween and shows as 1.
      case Kind::Alpha: graphic->color.a = std::clamp(v.x, 0.f, 1.f); break;
      case Kind::Value:
        if (onUpdate) onUpdate(v.x);
        break;
    }
  }

  // Fixes the start and the span on the first step after the delay. A Value tween keeps the `from`
  // it was given when made.
  void begin() {
    started = true;
    if (kind != Kind::Value) from = read();
    // Per axis, 350 to 10 gives a span of 20, so a linear halfway write is 360 rather than 180.
    if (kind == Kind::LocalEuler)
      span = {shortestTurn(from.x, to.x), shortestTurn(from.y, to.y), shortestTurn(from.z, to.z)};
    else
      span = to - from;
  }

  // Fraction of the way from `from` towards the target.
  void writeAt(float fraction) const { write(from + span * fraction); }
};

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::ease(Ease curve) {
  if (auto t = tween_.lock()) t->ease = curve;
  return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
  // lateStep recomputes the start time from madeAt and delay every frame, so a change after the
  // start would make the running tween jump.
  if (auto t = tween_.lock(); t && !t->started) t->delay = nonNegative(seconds);
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
  // There is room for one action; a second call replaces the first.
  if (auto t = tween_.lock()) t->onComplete = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::pingPong() {
  if (auto t = tween_.lock()) t->pingPong = true;
  return *this;
}

bool TweenHandle::isRunning() const {
  auto t = tween_.lock();
  return t && !t->dead && t->targetAlive();
}

void TweenHandle::cancel() {
  // Only marks the state. It stays in the list until the next lateStep meets it and has it erased.
  if (auto t = tween_.lock()) t->dead = true;
}

// ---------------------------------------------------------------- system

Tweens::Tweens(Engine& engine) : engine_(engine) {}
Tweens::~Tweens() = default;

Tweens& Tweens::of(Engine& engine) {
  if (Tweens* t = engine.system<Tweens>()) return *t;
  return static_cast<Tweens&>(engine.addSystem(std::make_unique<Tweens>(engine)));
}

namespace {
std::shared_ptr<TweenState> make(TweenState::Kind kind, SceneObject& object, const Vec3& to, float seconds,
                                 double now) {
  auto t = std::make_shared<TweenState>();
  t->kind = kind;
  t->object.reset(&object);
  t->objectKey = &object;
  t->to = to;
  t->duration = nonNegative(seconds);
  t->madeAt = now;
  return t;
}
}  // namespace

TweenHandle Tweens::add(std::shared_ptr<TweenState> tween) {
  // Taken before the move below, which leaves `tween` empty.
  std::weak_ptr<TweenState> weak = tween;
  tweens_.push_back(std::move(tween));
  return TweenHandle(std::move(weak));
}

TweenHandle Tweens::moveLocal(SceneObject& object, const Vec3& to, float seconds) {
  return add(make(TweenState::Kind::LocalPosition, object, to, seconds, engine_.time().time));
}

TweenHandle Tweens::move(SceneObject& object, const Vec3& worldTo, float seconds) {
  return add(make(TweenState::Kind::WorldPosition, object, worldTo, seconds, engine_.time().time));
}

TweenHandle Tweens::rotateLocal(SceneObject& object, const Vec3& eulerDegrees, float seconds) {
  return add(make(TweenState::Kind::LocalEuler, object, eulerDegrees, seconds, engine_.time().time));
}

TweenHandle Tweens::scaleLocal(SceneObject& object, const Vec3& to, float seconds) {
  return add(make(TweenState::Kind::LocalScale, object, to, seconds, engine_.time().time));
}

TweenHandle Tweens::alpha(Graphic& graphic, float to, float seconds) {
  // Bound to the graphic's own object, so cancelAll and isTweening on that object cover alpha
  // tweens as well.
  auto t = make(TweenState::Kind::Alpha, graphic.object(), {to, 0, 0}, seconds, engine_.time().time);
  t->graphic.reset(&graphic);
  return add(std::move(t));
}

TweenHandle Tweens::value(SceneObject& object, float from, float to, float seconds,
                          std::function<void(float)> onUpdate) {
  auto t = make(TweenState::Kind::Value, object, {to, 0, 0}, seconds, engine_.time().time);
  // A float travels in x with y and z at 0, which lets the Vec3 arithmetic serve it unchanged;
  // write passes on v.x.
  t->from = {from, 0, 0};
  t->onUpdate = std::move(onUpdate);
  return add(std::move(t));
}

void Tweens::cancelAll(const SceneObject& object) {
  for (const auto& t : tweens_)
    if (t->objectKey == &object) t->dead = true;
  hasDead_ = true;
  // When a tween callback calls this during lateStep, erasing here would shift the indices and
  // could free the state the loop is using. The dead flags make the loop skip those tweens, and
  // its final compact erases them.
  if (!stepping_) compact();
}

bool Tweens::isTweening(const SceneObject& object) const {
  for (const auto& t : tweens_)
    if (!t->dead && t->objectKey == &object && t->targetAlive()) return true;
  return false;
}

std::size_t Tweens::count() const {
  std::size_t n = 0;
  for (const auto& t : tweens_) n += !t->dead && t->targetAlive();
  return n;
}

void Tweens::compact() {
  // erase_if keeps the order of the remaining tweens, so they still advance in start order.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->dead; });
  hasDead_ = false;
}

void Tweens::lateStep(float) {
  const double now = engine_.time().time;
  stepping_ = true;
  // Tweens made by completion or update actions wait for the next frame: a
  // zero-length loop then advances one leg per frame instead of spinning here.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Raw pointer: the vector may grow under callbacks, but nothing is freed
    // until compact() after the loop.
    TweenState* t = tweens_[i].get();
    if (t->dead) {
      hasDead_ = true;  // cancelled through its handle
      continue;
    }
    if (!t->targetAlive()) {
      t->dead = hasDead_ = true;
      continue;
    }
    const double startAt = t->madeAt + t->delay;
    if (now + kDueSlack < startAt) continue;
    if (!t->started) t->begin();
    // The slack can let a tween start a hair before startAt, so the difference is held at 0.
    const double elapsed = std::max(0.0, now - startAt);

    if (t->pingPong) {
      // Without this branch the division below would be by zero. The tween then rests on its
      // target and stays alive.
      if (t->duration <= 0) {
        t->writeAt(1);
        continue;
      }
      // The whole part counts finished legs and the rest is the position within the current one.
      // With duration 2 and elapsed 3.5, legs is 1.75, so leg 1 runs back and a linear ease writes
      // fraction 0.25.
      const double legs = elapsed / t->duration;
      const double leg = std::floor(legs);
      const float within = static_cast<float>(legs - leg);
      const float eased = evaluateEase(t->ease, within);
      const bool outbound = static_cast<std::int64_t>(leg) % 2 == 0;
      t->writeAt(outbound ? eased : 1.f - eased);
      continue;
    }

    // A zero duration always ends here on its first step, so the division further down never sees
    // 0.
    if (now + kDueSlack >= startAt + t->duration) {
      // Set before the write and the completion action, so isRunning is already false inside those
      // callbacks.
      t->dead = hasDead_ = true;
      t->write(t->to);  // exactly the target, not from + span
      if (t->onComplete) {
        // Moved out so that an action setting a new onComplete through its handle does not replace
        // the callable being run.
        auto done = std::move(t->onComplete);
        done();
      }
      continue;
    }
    t->writeAt(evaluateEase(t->ease, static_cast<float>(elapsed / t->duration)));
  }
  stepping_ = false;
  if (hasDead_) compact();
}

}  // namespace engine
