#include "engine/internal/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/engine.h"
#include "engine/internal/physics_pose.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"

namespace engine {

// The contact hooks are protected; only the physics step calls them.
class PhysicsDispatch {
 public:
  // Awake and not dying: the components that hear a contact.
  static bool hears(const Component& c) { return c.awoken_ && !c.dead_; }
  static void trigger(Component& c, Collider& other) { c.triggerEntered(other); }
  static void collision(Component& c, Collision& collision) { c.collisionEntered(collision); }
};

struct PhysicsWorld::Entry {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Rigidbody* body = nullptr;  // the registered Rigidbody on the same object, if any
  std::uint64_t serial = 0;
  Vec3 builtForScale{std::numeric_limits<float>::quiet_NaN(), 0, 0};
  ColliderShape::Kind kind = ColliderShape::Kind::Circle;
  b2CircleShape circle;
  // Boxes are few (the belt's items are circles): made on a slot's first box
  // and kept with the slot, so an entry stays small for the step's passes.
  std::unique_ptr<b2PolygonShape> box;
  b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
  b2AABB bounds{b2Vec2(0, 0), b2Vec2(0, 0)};
  std::uint64_t poseStamp = 0;  // the transform chain's stamp the outline was taken at
  bool posed = false;
  bool trigger = false;
  int group = 0;
  std::uint32_t lane = 0;

  const b2Shape& shape() const {
    return kind == ColliderShape::Kind::Circle ? static_cast<const b2Shape&>(circle)
                                               : static_cast<const b2Shape&>(*box);
  }
  float shapeRadius() const { return kind == ColliderShape::Kind::Circle ? circle.m_radius : box->m_radius; }
  bool isDynamic() const { return body && body->isDynamic(); }
};

struct PhysicsWorld::Touch {
  std::uint64_t a = 0, b = 0;  // serials, a < b
  std::uint32_t slotA = 0, slotB = 0;
  bool trigger = false;
  Vec2 normal;        // from a towards b (solid pairs)
  Vec3 velocityAtoB;  // b's velocity minus a's, before the push (solid pairs)
  friend bool operator<(const Touch& x, const Touch& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
};

namespace {

using physics_pose::isIdentity;
using physics_pose::Pose;
using physics_pose::worldPose;

constexpr float kMinExtent = 0.001f;

bool overlaps(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x && a.lowerBound.y <= b.upperBound.y &&
         b.lowerBound.y <= a.upperBound.y;
}

// The manifold of a pair; `flipped` when Box2D needed the pair the other way round.
b2Manifold collide(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb, bool& flipped) {
  b2Manifold m;
  m.pointCount = 0;
  flipped = false;
  const bool aCircle = a.GetType() == b2Shape::e_circle;
  const bool bCircle = b.GetType() == b2Shape::e_circle;
  if (aCircle && bCircle) {
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(&a), xa, static_cast<const b2CircleShape*>(&b), xb);
  } else if (!aCircle && bCircle) {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(&a), xa, static_cast<const b2CircleShape*>(&b),
                              xb);
  } else if (aCircle && !bCircle) {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(&b), xb, static_cast<const b2CircleShape*>(&a),
                              xa);
    flipped = true;
  } else {
    b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(&a), xa, static_cast<const b2PolygonShape*>(&b), xb);
  }
  return m;
}

// One contact to tell, held by references that notice a collider's death.
struct Report {
  Ref<Collider> a, b;
  std::uint64_t serialA, serialB;
  bool trigger;
  Vec2 normal;        // from a towards b
  Vec3 velocityAtoB;  // b's velocity minus a's at the touch
};

// `listeners` is room lent by the caller: a strike of the hammer tells
// thousands of objects in one step.
void tell(SceneObject& object, Collider& other, const Report& r, bool sideA, std::vector<Ref<Component>>& listeners) {
  if (!object.activeInHierarchy()) return;
  listeners.clear();
  for (const auto& c : object.components()) listeners.emplace_back(c.get());
  const Ref<SceneObject> alive(&object);
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.get();
    if (!c || !PhysicsDispatch::hears(*c)) continue;
    if (!alive || !object.activeInHierarchy() || !r.a || !r.b) return;
    if (r.trigger) {
      PhysicsDispatch::trigger(*c, other);
    } else {
      const Vec2 n = sideA ? r.normal : Vec2{-r.normal.x, -r.normal.y};
      const Vec3 relative = sideA ? r.velocityAtoB : Vec3{} - r.velocityAtoB;
      Collision collision(other, relative, {n.x, n.y, 0});
      PhysicsDispatch::collision(*c, collision);
    }
  }
}

// How many bodies or colliders ahead the step asks for the memory it will
// read: thousands of them lie scattered over the heap, and waiting for each
// in turn is most of the step's cost at scale.
constexpr std::size_t kAhead = 8;
// Below this many the blocks stay in the caches from step to step, and
// asking ahead would only add instructions.
constexpr std::size_t kPrefetchFrom = 2048;

// How far ahead a pass over `n` bodies or colliders asks: as far as `n`, so never, when they are few.
std::size_t aheadFor(std::size_t n) { return n >= kPrefetchFrom ? kAhead : n; }

// Every cache line of [first, last]; a hint only, it changes no result.
void prefetchRange(const void* first, const void* last) {
  constexpr std::uintptr_t kLine = 64;
  const auto begin = reinterpret_cast<std::uintptr_t>(first) & ~(kLine - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(last);
  for (std::uintptr_t line = begin; line <= end; line += kLine) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

void prefetchPose(const Transform& t) {
  prefetchRange(physics_pose::Mover::poseBegin(t), static_cast<const char*>(physics_pose::Mover::poseEnd(t)) - 1);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld::~PhysicsWorld() {
  // Objects normally die before the engine's systems; anything still
  // registered must not call back into a world that is gone.
  for (Entry& e : entries_)
    if (e.collider) e.collider->world_ = nullptr;
  for (const Body& b : bodies_) b.body->world_ = nullptr;
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* w = engine.system<PhysicsWorld>()) return *w;
  return static_cast<PhysicsWorld&>(engine.addSystem(std::make_unique<PhysicsWorld>(engine)));
}

std::size_t PhysicsWorld::touchingCount() const { return touching_.size(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& collider) {
  if (collider.world_) return;
  std::uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    keys_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    // Left as the last collider had it, but the outline is taken afresh.
    entries_[slot].builtForScale = Vec3{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    entries_[slot].posed = false;
  }
  Entry& e = entries_[slot];
  e.collider = &collider;
  e.object = &collider.object();
  e.serial = nextSerial_++;
  Rigidbody* body = collider.object().getComponent<Rigidbody>();
  e.body = body && body->world_ == this ? body : nullptr;
  collider.world_ = this;
  collider.slot_ = slot;
  collider.serial_ = e.serial;
  ++live_;
  e.lane = laneFor(collider.collisionGroup);
  keys_[slot].lane = e.lane;
  lanes_[e.lane].order.push_back(slot);
  physics_pose::ParentPoses poses;
  refresh(e, poses);
}

void PhysicsWorld::remove(Collider& collider) {
  if (collider.world_ != this) return;
  const auto slot = static_cast<std::uint32_t>(collider.slot_);
  assert(entries_[slot].collider == &collider && "collider slot out of step with the physics world");
  entries_[slot].collider = nullptr;
  entries_[slot].object = nullptr;
  entries_[slot].body = nullptr;
  keys_[slot].lane = kGone;
  leftSlots_.push_back(slot);
  --live_;
  collider.world_ = nullptr;
  collider.serial_ = 0;
}

std::uint32_t PhysicsWorld::laneFor(int group) {
  const int key = group < 0 ? group : 0;
  if (lanes_.empty()) lanes_.push_back(Lane{0, {}});
  for (std::uint32_t i = 0; i < lanes_.size(); ++i)
    if (lanes_[i].group == key) return i;
  lanes_.push_back(Lane{key, {}});
  return static_cast<std::uint32_t>(lanes_.size() - 1);
}

void PhysicsWorld::add(Rigidbody& body) {
  if (body.world_) return;
  body.world_ = this;
  body.slot_ = bodies_.size();
  bodies_.push_back({&body, &body.transform()});
  relink(body.object());
}

void PhysicsWorld::remove(Rigidbody& body) {
  if (body.world_ != this) return;
  const std::size_t slot = body.slot_;
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = bodies_.back();
    bodies_[slot].body->slot_ = slot;
  }
  bodies_.pop_back();
  body.world_ = nullptr;
  relink(body.object());
}

void PhysicsWorld::relink(const SceneObject& object) {
  Rigidbody* body = object.getComponent<Rigidbody>();
  if (body && body->world_ != this) body = nullptr;
  for (const auto& c : object.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->world_ == this)
      entries_[collider->slot_].body = body;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixedStep(float dt) {
  integrate(dt);
  physics_pose::ParentPoses poses;
  const std::size_t n = entries_.size();
  const std::size_t step = aheadFor(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + step < n) {
      if (const Entry& ahead = entries_[i + step]; ahead.collider) {
        prefetchRange(&ahead.collider->isTrigger, &ahead.collider->collisionGroup);
        prefetchPose(ahead.object->transform());
      }
    }
    if (entries_[i].collider) refresh(entries_[i], poses);
  }
  sortLanes();
  findTouching();
  pushApart();
  report();
}

void PhysicsWorld::integrate(float dt) {
  physics_pose::Mover mover(engine_.world());
  const std::size_t n = bodies_.size();
  const std::size_t step = aheadFor(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + step < n) {
      const Rigidbody& body = *bodies_[i + step].body;
      prefetchRange(&body.isKinematic, &body.velocity_);
      prefetchPose(*bodies_[i + step].transform);
    }
    Rigidbody* b = bodies_[i].body;
    Vec3 v = b->velocity_;
    if (b->isDynamic()) {
      if (b->useGravity) {
        v.x += gravity.x * dt;
        v.y += gravity.y * dt;
      }
      if (b->drag > 0) {
        const float keep = 1.f / (1.f + dt * b->drag);
        v.x *= keep;
        v.y *= keep;
      }
      b->velocity_ = v;
    }
    if (v.x == 0 && v.y == 0) continue;
    mover.moveBy(*bodies_[i].transform, v.x * dt, v.y * dt);
  }
}

void PhysicsWorld::refresh(Entry& e, physics_pose::ParentPoses& poses) {
  const auto slot = static_cast<std::uint32_t>(&e - entries_.data());
  e.trigger = e.collider->isTrigger;
  e.group = e.collider->collisionGroup;
  if (lanes_[e.lane].group != (e.group < 0 ? e.group : 0)) {
    // The lane's pass at this step's sort lets go of the old place.
    e.lane = laneFor(e.group);
    keys_[slot].lane = e.lane;
    lanes_[e.lane].order.push_back(slot);
  }
  // Nothing up the hierarchy moved: the outline from last time still holds.
  const Transform& t = e.object->transform();
  std::uint64_t parentStamp = 0;
  const std::uint64_t stamp = physics_pose::ParentPoses::stampOf(t, parentStamp);
  if (e.posed && stamp == e.poseStamp) return;
  e.posed = true;
  e.poseStamp = stamp;
  const Pose pose = poses.poseOf(t, parentStamp);
  const Vec3 scale = pose.scale;
  if (!(scale == e.builtForScale)) {
    const ColliderShape s = e.collider->shapeFor(scale);
    e.kind = s.kind;
    if (s.kind == ColliderShape::Kind::Circle) {
      e.circle.m_p.Set(s.center.x, s.center.y);
      e.circle.m_radius = std::max(s.radius, kMinExtent);
    } else {
      if (!e.box) e.box = std::make_unique<b2PolygonShape>();
      e.box->SetAsBox(std::max(s.halfSize.x, kMinExtent), std::max(s.halfSize.y, kMinExtent),
                      b2Vec2(s.center.x, s.center.y), 0);
      e.box->m_radius = 0;  // exact outline: touching means overlapping, not "within a skin"
    }
    e.builtForScale = scale;
  }
  const Vec3 p = pose.position;
  const Quat q = pose.rotation;
  e.xf.p.Set(p.x, p.y);
  e.xf.q.SetIdentity();
  if (!isIdentity(q)) {
    // The turn about z: where the object's x axis points in the plane.
    const Vec3 ax = q.rotate({1, 0, 0});
    const float len = std::sqrt(ax.x * ax.x + ax.y * ax.y);
    if (len > 1e-6f) {
      e.xf.q.s = ax.y / len;
      e.xf.q.c = ax.x / len;
    }
  }
  if (e.kind == ColliderShape::Kind::Circle) {
    const b2Vec2 c = b2Mul(e.xf, e.circle.m_p);
    const float r = e.circle.m_radius;
    e.bounds.lowerBound.Set(c.x - r, c.y - r);
    e.bounds.upperBound.Set(c.x + r, c.y + r);
  } else {
    e.box->ComputeAABB(&e.bounds, e.xf, 0);
  }
  keys_[slot] = {e.bounds.lowerBound.x, e.bounds.upperBound.x, e.lane};
}

void PhysicsWorld::sortLanes() {
  auto lowX = [this](std::uint32_t slot) { return keys_[slot].lowX; };
  for (std::uint32_t l = 0; l < lanes_.size(); ++l) {
    Lane& lane = lanes_[l];
    std::vector<std::uint32_t>& order = lane.order;
    auto stays = [&](std::uint32_t slot) { return keys_[slot].lane == l; };
    // Insertion sort of the colliders already placed: the order barely
    // changes between steps. The same pass drops the places of colliders
    // that left or changed lanes.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lane.placed; ++i) {
      const std::uint32_t v = order[i];
      if (!stays(v)) continue;
      const float key = lowX(v);
      std::size_t j = kept++;
      while (j > 0 && lowX(order[j - 1]) > key) {
        order[j] = order[j - 1];
        --j;
      }
      order[j] = v;
    }
    // Newcomers (a re-enabled collider may land anywhere) are sorted on
    // their own and merged in, after placed colliders with the same low x.
    const std::size_t placed = kept;
    for (std::size_t i = lane.placed; i < order.size(); ++i)
      if (stays(order[i])) order[kept++] = order[i];
    order.resize(kept);
    lane.placed = kept;
    if (kept == placed) continue;
    auto byLowX = [&](std::uint32_t x, std::uint32_t y) { return lowX(x) < lowX(y); };
    const auto mid = order.begin() + static_cast<std::ptrdiff_t>(placed);
    std::stable_sort(mid, order.end(), byLowX);
    if (placed == 0 || !byLowX(*mid, order[placed - 1])) continue;  // they all go after
    merged_.resize(kept);
    std::merge(order.begin(), mid, mid, order.end(), merged_.begin(), byLowX);
    order.swap(merged_);
  }
  freeSlots_.insert(freeSlots_.end(), leftSlots_.begin(), leftSlots_.end());
  leftSlots_.clear();
}

void PhysicsWorld::findTouching() {
  touching_.clear();
  for (std::size_t l = 0; l < lanes_.size(); ++l) {
    if (lanes_[l].group == 0) sweepWithin(lanes_[l]);
    for (std::size_t m = l + 1; m < lanes_.size(); ++m) sweepBetween(lanes_[l], lanes_[m]);
  }
  std::sort(touching_.begin(), touching_.end());
}

void PhysicsWorld::sweepWithin(const Lane& lane) {
  const std::size_t n = lane.order.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float reach = keys_[lane.order[i]].highX;
    for (std::size_t j = i + 1; j < n && keys_[lane.order[j]].lowX <= reach; ++j) test(lane.order[i], lane.order[j]);
  }
}

// Both lanes in order of low x: each collider, in the merged order, meets
// the other lane's colliders that start no earlier and before it ends, so
// every pair that overlaps along x is visited once.
void PhysicsWorld::sweepBetween(const Lane& first, const Lane& second) {
  const std::vector<std::uint32_t>& a = first.order;
  const std::vector<std::uint32_t>& b = second.order;
  auto low = [&](std::uint32_t slot) { return keys_[slot].lowX; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (low(a[i]) <= low(b[j])) {
      const float reach = keys_[a[i]].highX;
      for (std::size_t k = j; k < b.size() && low(b[k]) <= reach; ++k) test(a[i], b[k]);
      ++i;
    } else {
      const float reach = keys_[b[j]].highX;
      for (std::size_t k = i; k < a.size() && low(a[k]) <= reach; ++k) test(b[j], a[k]);
      ++j;
    }
  }
}

// `sa` starts no later along x than `sb`.
void PhysicsWorld::test(std::uint32_t sa, std::uint32_t sb) {
  const Entry& a = entries_[sa];
  const Entry& b = entries_[sb];
  if (!a.body && !b.body) return;
  if (a.group < 0 && a.group == b.group) return;
  if (a.object == b.object) return;
  const bool trigger = a.trigger || b.trigger;
  if (!trigger && !a.isDynamic() && !b.isDynamic()) return;
  if (!overlaps(a.bounds, b.bounds)) return;
  bool flipped = false;
  const b2Manifold m = collide(a.shape(), a.xf, b.shape(), b.xf, flipped);
  if (m.pointCount == 0) return;
  Touch t;
  const bool aFirst = a.serial < b.serial;
  t.a = aFirst ? a.serial : b.serial;
  t.b = aFirst ? b.serial : a.serial;
  t.slotA = aFirst ? sa : sb;
  t.slotB = aFirst ? sb : sa;
  t.trigger = trigger;
  if (!trigger) {
    b2WorldManifold wm;
    const Entry& first = flipped ? b : a;
    const Entry& second = flipped ? a : b;
    wm.Initialize(&m, first.xf, first.shapeRadius(), second.xf, second.shapeRadius());
    // wm.normal points from `first` to `second`; store it from t.a to t.b.
    const bool firstIsA = (&first == &entries_[t.slotA]);
    t.normal = firstIsA ? Vec2{wm.normal.x, wm.normal.y} : Vec2{-wm.normal.x, -wm.normal.y};
    const Entry& ea = entries_[t.slotA];
    const Entry& eb = entries_[t.slotB];
    const Vec3 va = ea.body ? ea.body->velocity() : Vec3{};
    const Vec3 vb = eb.body ? eb.body->velocity() : Vec3{};
    t.velocityAtoB = vb - va;
  }
  touching_.push_back(t);
}

void PhysicsWorld::pushApart() {
  for (const Touch& t : touching_) {
    if (t.trigger) continue;
    Entry& a = entries_[t.slotA];
    Entry& b = entries_[t.slotB];
    bool flipped = false;
    const b2Manifold m = collide(a.shape(), a.xf, b.shape(), b.xf, flipped);
    if (m.pointCount == 0) continue;
    b2WorldManifold wm;
    const Entry& first = flipped ? b : a;
    const Entry& second = flipped ? a : b;
    wm.Initialize(&m, first.xf, first.shapeRadius(), second.xf, second.shapeRadius());
    float depth = 0;
    for (int i = 0; i < m.pointCount; ++i) depth = std::max(depth, -wm.separations[i]);
    if (depth <= 0) continue;
    const Vec2 n = t.normal;  // a -> b
    const float wa = a.isDynamic() ? 1.f / std::max(a.body->mass, 1e-6f) : 0.f;
    const float wb = b.isDynamic() ? 1.f / std::max(b.body->mass, 1e-6f) : 0.f;
    const float total = wa + wb;
    if (total <= 0) continue;
    auto shove = [&](Entry& e, float share, float sign) {
      if (share <= 0) return;
      physics_pose::Mover mover(engine_.world());
      mover.moveBy(e.body->transform(), sign * n.x * depth * share, sign * n.y * depth * share);
      // Stop the motion into the other side; sliding along it stays.
      Vec3 v = e.body->velocity_;
      const float into = sign * (v.x * n.x + v.y * n.y);
      if (into < 0) {
        v.x -= sign * into * n.x;
        v.y -= sign * into * n.y;
        e.body->velocity_ = v;
      }
      e.xf.p.x += sign * n.x * depth * share;
      e.xf.p.y += sign * n.y * depth * share;
    };
    shove(a, wa / total, -1.f);
    shove(b, wb / total, 1.f);
  }
}

void PhysicsWorld::report() {
  std::vector<Report> began;
  std::size_t p = 0;
  for (const Touch& t : touching_) {
    while (p < previous_.size() && previous_[p] < std::make_pair(t.a, t.b)) ++p;
    if (p < previous_.size() && previous_[p] == std::make_pair(t.a, t.b)) continue;
    began.push_back({Ref<Collider>(entries_[t.slotA].collider), Ref<Collider>(entries_[t.slotB].collider), t.a, t.b,
                     t.trigger, t.normal, t.velocityAtoB});
  }
  previous_.clear();
  for (const Touch& t : touching_) previous_.emplace_back(t.a, t.b);

  // Hooks may switch colliders, move objects or destroy them: every report
  // re-checks that both sides are still what they were at the step.
  std::vector<Ref<Component>> listeners;
  for (const Report& r : began) {
    Collider* a = r.a.get();
    Collider* b = r.b.get();
    if (!a || !b || a->serial_ != r.serialA || b->serial_ != r.serialB) continue;
    tell(a->object(), *b, r, true, listeners);
    a = r.a.get();
    b = r.b.get();
    if (!a || !b) continue;
    tell(b->object(), *a, r, false, listeners);
  }
}

}  // namespace engine
