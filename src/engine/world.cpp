/*
 * Stores objects in slots sorted by uid, links them into scene root lists and transform trees, and
 * fires component hooks as parts of those trees switch on or off. Content is built without hooks,
 * then awaken works out what is active and calls created and enabled; runStarts later calls
 * started, and a component ticks only once started and while live. Destruction goes in stages:
 * destroy queues a uid, destroyTree runs hooks and detaches, purgeDoomed blanks list entries and
 * frees the objects, and compactLists closes the gaps.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/internal/invoke.h"
#include "engine/internal/routine_runner.h"
#include "engine/reflect_table.h"

namespace engine {

World::World(Engine& engine)
    : engine_(engine), survivors_(std::make_unique<Scene>()), prototypes_(std::make_unique<Scene>()) {
  survivors_->name = "Survivors";
  survivors_->kind = Scene::Kind::Survivors;
  prototypes_->name = "Prototypes";
  // The kind matters, not the name: createObject and reparent derive prototype_ from it, and that
  // flag keeps refreshActive from switching a template on.
  prototypes_->kind = Scene::Kind::Prototypes;
}

World::~World() {
  // Hooks do not run at shutdown; components may still look at each other
  // while they are destroyed, so drop links first, then the objects.
  for (ObjectSlot& slot : objects_) {
    if (!slot.object) continue;
    slot.object->transform_.parent_ = nullptr;
    slot.object->transform_.children_.clear();
  }
  objects_.clear();
}

// The returned reference survives growth of scenes_, since each Scene has its own allocation; it
// ends with removeScene or unloadAllScenes.
Scene& World::addScene(std::string name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name = std::move(name);
  s->buildIndex = buildIndex;
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

std::vector<SceneObject*> World::rootsOf(const Scene* scene) const {
  return scene ? scene->roots : std::vector<SceneObject*>{};
}

std::vector<SceneObject*> World::pathRoots() const {
  std::vector<SceneObject*> roots;
  for (const auto& s : scenes_) roots.insert(roots.end(), s->roots.begin(), s->roots.end());
  roots.insert(roots.end(), survivors_->roots.begin(), survivors_->roots.end());
  return roots;
}

// Looks up by view first, so a string is built only for a new text. Set nodes do not move, which
// lets objects keep pointers to the result.
const std::string& World::sharedText(std::string_view text) {
  auto it = sharedTexts_.find(text);
  if (it == sharedTexts_.end()) it = sharedTexts_.emplace(text).first;
  return *it;
}

// Changes only the flag that enableComponents and attachComponent read later. On a component that
// is already live, live_ and the tick lists would stay as they were.
void World::setEnabledQuietly(Component& c, bool enabled) { c.enabled_ = enabled; }

void World::removeScene(Scene& scene) {
  // Copied because destroyTree takes each root out of scene.roots while the loop runs.
  const std::vector<SceneObject*> roots = scene.roots;
  for (SceneObject* r : roots)
    if (objectByUid(r->uid())) destroyTree(*r);
  purgeDoomed();
  compactLists();
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; }),
                scenes_.end());
}

void World::unloadAllScenes() {
  for (auto& scene : scenes_) {
    const std::vector<SceneObject*> roots = scene->roots;
    for (SceneObject* r : roots)
      if (objectByUid(r->uid())) destroyTree(*r);
  }
  // Waits until every scene is torn down, so the component lists are swept in one batch.
  purgeDoomed();
  scenes_.clear();
  compactLists();
}

SceneObject& World::createObject(std::string name, Scene& scene, SceneObject* parent) {
  const std::uint64_t uid = nextUid_++;
  auto owned = std::make_unique<SceneObject>(*this, uid, std::move(name));
  SceneObject& obj = *owned;
  objects_.push_back({uid, std::move(owned)});
  // A parent's scene wins over the scene argument, which keeps a new child in the same scene as
  // its parent.
  obj.scene_ = parent ? parent->scene_ : &scene;
  obj.prototype_ = obj.scene_->kind == Scene::Kind::Prototypes;
  if (parent) {
    obj.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&obj.transform_);
  } else {
    obj.scene_->roots.push_back(&obj);
  }
  return obj;
}

// With uids 3, 7 and 9, looking up 7 gives index 1; looking up 8 lands on 9, which does not match,
// so the result is 3, the list size.
std::size_t World::slotIndex(std::uint64_t uid) const {
  auto it = std::lower_bound(objects_.begin(), objects_.end(), uid,
                             [](const ObjectSlot& slot, std::uint64_t u) { return slot.uid < u; });
  return it != objects_.end() && it->uid == uid ? static_cast<std::size_t>(it - objects_.begin()) : objects_.size();
}

// Null both for an unknown uid and for a slot whose object has been freed.
SceneObject* World::objectByUid(std::uint64_t uid) const {
  const std::size_t i = slotIndex(uid);
  return i < objects_.size() ? objects_[i].object.get() : nullptr;
}

// Parents come before their children, an order instantiate relies on. Callers loop over the
// collected list, so relinking children meanwhile does not disturb them.
void World::collectTree(SceneObject& object, std::vector<SceneObject*>& out) const {
  out.push_back(&object);
  for (Transform* c : object.transform_.children_) collectTree(c->object(), out);
}

// Updates the flags of the whole subtree and lists only the objects that changed, leaving
// component hooks to the caller. A child with activeSelf_ set still lands in off when its parent
// goes inactive.
void World::refreshActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& on,
                          std::vector<SceneObject*>& off) {
  const bool now = parentActive && o.activeSelf_ && !o.prototype_;
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    o.tellActivity();
    (now ? on : off).push_back(&o);
  }
  for (Transform* c : o.transform_.children_) refreshActive(c->object(), now, on, off);
}

void World::enableComponents(SceneObject& o) {
  // Indexed, because a hook may attach another component and make the vector reallocate.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_) return;  // a hook switched it off again
    Component* c = o.components_[i].get();
    if (c->dead_) continue;
    // created runs once, before the first enabled, even for a component whose own enabled_ flag is
    // off.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->created();
      if (!o.activeInHierarchy_) return;
    }
    // created may have switched the component on itself; checking live_ avoids a second enabled
    // call.
    if (c->enabled_ && !c->live_) {
      setLive(*c, true);
      c->enabled();
      queueStart(*c);
    }
  }
}

void World::disableComponents(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->live_) {
      setLive(*c, false);
      c->disabled();
    }
  }
  // Covers components that were not live too, and comes after the disabled hooks so that routines
  // begun in them also end.
  for (const auto& c : o.components_) engine_.routines().stopAll(*c);
}

// The slot numbers kept here are how setLive finds the component in the tick lists, so enlisting
// must come before the first setLive.
void World::enlist(Component& c) {
  components_.push_back(&c);
  if (c.type().ticks()) c.tickSlot_ = tickers_.add(&c);
  if (c.type().physicsTicks()) c.physicsTickSlot_ = physicsTickers_.add(&c);
}

// Keeps live_ and the tick list marks in step; writing live_ alone would leave the lists with a
// stale state.
void World::setLive(Component& c, bool live) {
  c.live_ = live;
  if (c.type().ticks()) tickers_.setLive(c.tickSlot_, live);
  if (c.type().physicsTicks()) physicsTickers_.setLive(c.physicsTickSlot_, live);
}

void World::queueStart(Component& c) {
  // started runs once in a component's life, and the queued flag prevents a second entry when it
  // is disabled and enabled again before runStarts.
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

void World::awaken(SceneObject& root) {
  std::vector<SceneObject*> on, off;
  const Transform* p = root.transform_.parent_;
  // A root without a parent counts as having an active one. Nothing in a freshly built tree is
  // live yet, so off goes unused.
  refreshActive(root, p ? p->object().activeInHierarchy_ : true, on, off);
  for (SceneObject* o : on) enableComponents(*o);
}

void World::setActive(SceneObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  // Under an inactive parent only this flag changes; the hooks wait until the parent is switched
  // on.
  object.activeSelf_ = active;
  std::vector<SceneObject*> on, off;
  const Transform* p = object.transform_.parent_;
  refreshActive(object, p ? p->object().activeInHierarchy_ : true, on, off);
  for (SceneObject* o : off) disableComponents(*o);
  // Checked again because the hooks of an earlier object may have switched this one off.
  for (SceneObject* o : on)
    if (o->activeInHierarchy_) enableComponents(*o);
}

void World::setComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  SceneObject& o = *c.object_;
  // Before created has run, or on an inactive object, the flag is only stored; enableComponents
  // applies it later.
  if (!o.activeInHierarchy_ || !c.awoken_) return;
  if (enabled && !c.live_) {
    setLive(c, true);
    c.enabled();
    queueStart(c);
  } else if (!enabled && c.live_) {
    setLive(c, false);
    c.disabled();
  }
}

void World::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = &object;
  object.components_.push_back(std::move(component));
  enlist(*c);
  // On an inactive object the component stays dormant until enableComponents reaches it.
  if (object.activeInHierarchy_) {
    c->awoken_ = true;
    c->created();
    // All three are read after created, which may have disabled the component, deactivated the
    // object or already made the component live.
    if (c->enabled_ && object.activeInHierarchy_ && !c->live_) {
      setLive(*c, true);
      c->enabled();
      queueStart(*c);
    }
  }
}

// Must run before scene_ is changed: a root is looked up in the root list of the scene it still
// names.
void World::removeFromParentList(SceneObject& o) {
  if (Transform* p = o.transform_.parent_) {
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), &o.transform_), list.end());
    o.transform_.parent_ = nullptr;
    o.transform_.touched();
  } else if (o.scene_) {
    auto& list = o.scene_->roots;
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
  }
}

void World::reparent(SceneObject& object, SceneObject* parent, bool keepWorldPosition) {
  // Walks up from the new parent. With A above B above C, moving A under C meets C, B, then A and
  // is refused; an object as its own parent is caught at the first step.
  for (Transform* t = parent ? &parent->transform_ : nullptr; t; t = t->parent_)
    if (t == &object.transform_) {
      engine_.log().write("setParent: \"" + object.name() + "\" cannot become a child of its own descendant");
      return;
    }
  // Read before unlinking, while the old parents still contribute to the world pose.
  const Vec3 worldPos = object.transform_.position();
  const Quat worldRot = object.transform_.rotation();
  const Vec3 worldScale = object.transform_.lossyScale();
  removeFromParentList(object);
  // Without a new parent the object becomes a root of the scene it is already in.
  Scene* scene = parent ? parent->scene_ : object.scene_;
  if (parent) {
    object.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&object.transform_);
  } else {
    scene->roots.push_back(&object);
  }
  std::vector<SceneObject*> tree;
  collectTree(object, tree);
  // Descendants follow into the new scene, and moving under a template turns the whole subtree
  // into one.
  for (SceneObject* o : tree) {
    o->scene_ = scene;
    o->prototype_ = scene->kind == Scene::Kind::Prototypes;
  }
  if (keepWorldPosition) {
    object.transform_.setPosition(worldPos);
    object.transform_.setRotation(worldRot);
    const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of 0 cannot be
    // divided out, so the world value is used as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    object.transform_.localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // parent_ and localScale_ were written directly, so the change has to be reported here.
  object.transform_.touched();
  std::vector<SceneObject*> on, off;
  // The move can switch objects either way, for example off under an inactive parent, so both
  // lists are handled.
  refreshActive(object, parent ? parent->activeInHierarchy_ : true, on, off);
  for (SceneObject* o : off) disableComponents(*o);
  for (SceneObject* o : on)
    if (o->activeInHierarchy_) enableComponents(*o);
}

namespace {
// Copies refer to objects by uid; those inside the copied tree are remapped.
class CloneContext : public DecodeContext, public EncodeContext {
 public:
  // Holds the map by reference, so it must outlive the context.
  CloneContext(World& w, const std::unordered_map<std::uint64_t, SceneObject*>& remap) : world_(w), remap_(remap) {}
  Json objectRef(const SceneObject& o) override { return Json{{"$uid", o.uid()}}; }
  SceneObject* resolveObject(const Json& v, std::string& err) override {
    const auto uid = v.at("$uid").get<std::uint64_t>();
    // If objects 5 and 6 were copied as 20 and 21, a reference to 6 becomes 21, while one to 9
    // outside the tree still means 9.
    if (auto it = remap_.find(uid); it != remap_.end()) return it->second;
    if (SceneObject* o = world_.objectByUid(uid)) return o;
    err = "referenced object no longer exists";
    return nullptr;
  }
  const Asset* resolveAsset(std::string_view kind, const Json& v, std::string& err) override {
    const Asset* a = world_.engine().assets().find(kind, v.get<std::string>());
    if (!a) err = "unknown asset";
    return a;
  }

 private:
  World& world_;
  const std::unordered_map<std::uint64_t, SceneObject*>& remap_;
};
}  // namespace

// Works in passes: create all objects, then all components, then copy fields, so that references
// to any part of the copy find their target in place. Only after that is the copy moved to its
// scene and awakened.
SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
  // With no parent the copy goes to the scene loaded last, or to the survivors when none is
  // loaded.
  Scene* scene = parent ? parent->scene_ : (scenes_.empty() ? survivors_.get() : scenes_.back().get());
  std::vector<SceneObject*> source;
  collectTree(const_cast<SceneObject&>(original), source);
  std::unordered_map<std::uint64_t, SceneObject*> remap;
  // Build the copy detached (in the prototype scene) so no hook runs before
  // every field is in place.
  for (SceneObject* src : source) {
    SceneObject* copyParent = nullptr;
    // The source parent was copied earlier in this loop, so the map already has it.
    if (src != &original) copyParent = remap.at(src->transform_.parent_->object().uid());
    std::string name = src == &original ? src->name() + "(Clone)" : src->name();
    SceneObject& dst = createObject(std::move(name), *prototypes_, copyParent);
    dst.tag_ = src->tag_;
    dst.contentId_ = src->contentId_;
    dst.activeSelf_ = src->activeSelf_;
    dst.transform_.localPosition_ = src->transform_.localPosition_;
    dst.transform_.localRotation_ = src->transform_.localRotation_;
    dst.transform_.localScale_ = src->transform_.localScale_;
    // Exact sizes: a copy's lists never grow past its template's, and
    // thousands of copies would each carry the slack.
    dst.transform_.children_.reserve(src->transform_.children_.size());
    dst.components_.reserve(src->components_.size());
    remap[src->uid()] = &dst;
  }
  CloneContext ctx(*this, remap);
  for (SceneObject* src : source) {
    SceneObject& dst = *remap.at(src->uid());
    for (const auto& c : src->components_) {
      std::unique_ptr<Component> copy = c->type().create();
      if (!copy) continue;
      copy->enabled_ = c->enabled_;
      Component* raw = copy.get();
      raw->object_ = &dst;
      dst.components_.push_back(std::move(copy));
      // Enlisted without attachComponent, so no hook runs here; awaken calls created later.
      enlist(*raw);
    }
  }
  for (SceneObject* src : source) {
    SceneObject& dst = *remap.at(src->uid());
    for (std::size_t i = 0; i < src->components_.size() && i < dst.components_.size(); ++i) {
      const Component& from = *src->components_[i];
      Component& to = *dst.components_[i];
      for (const FieldInfo& f : from.type().fields()) {
        std::string err;
        // Fields travel through Json, where the context writes object references as uids and
        // resolves them again on decoding. A field that fails is logged and the rest still copied.
        Json v = f.encode(static_cast<const Component*>(&from), ctx);
        if (!f.decode(static_cast<Component*>(&to), v, ctx, err))
          engine_.log().write("copy of \"" + original.name() + "\": " + from.type().name() + "." + f.name + ": " + err);
      }
    }
  }
  SceneObject& root = *remap.at(original.uid());
  const Vec3 worldPos = original.transform_.position();
  const Quat worldRot = original.transform_.rotation();
  // Leave the prototype scene.
  removeFromParentList(root);
  std::vector<SceneObject*> tree;
  collectTree(root, tree);
  for (SceneObject* o : tree) {
    o->scene_ = scene;
    // Cleared before awaken, since refreshActive keeps anything marked as a prototype inactive.
    o->prototype_ = false;
  }
  if (parent) {
    root.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&root.transform_);
  } else {
    scene->roots.push_back(&root);
    // Without a parent, local pose equals world pose, so the copy appears where the original
    // stands. Under a parent it keeps the original's local pose instead.
    root.transform_.localPosition_ = worldPos;
    root.transform_.localRotation_ = worldRot;
  }
  awaken(root);
  return root;
}

void World::destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  std::vector<SceneObject*> tree;
  collectTree(object, tree);
  for (SceneObject* o : tree) {
    // Counts each object once: destroying a child and then its parent adds 1, then 1 more for the
    // parent only.
    if (!o->destroyPending_ && !o->destroyed_) ++pendingObjects_;
    o->destroyPending_ = true;
  }
  destroyQueue_.push_back(object.uid());
}

void World::destroyTree(SceneObject& object) {
  std::vector<SceneObject*> tree;
  collectTree(object, tree);
  // Every object is disabled before the first destroyed hook runs.
  for (SceneObject* o : tree) {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      o->tellActivity();
      disableComponents(*o);
    }
  }
  for (SceneObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // A component that was never created gets no destroyed hook. dead_ is set before the call so
      // that a nested destruction does not call it twice.
      if (c->awoken_ && !c->dead_) {
        c->dead_ = true;
        c->destroyed();
      }
      // Also marks components that never woke, because purgeDoomed blanks list entries by this
      // flag.
      c->dead_ = true;
    }
  // Done after the hooks, which may themselves have scheduled calls or begun routines.
  for (SceneObject* o : tree)
    for (const auto& c : o->components_) {
      engine_.scheduler().cancelAll(*c);
      engine_.routines().stopAll(*c);
    }
  removeFromParentList(object);
  for (SceneObject* o : tree) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
    // Balances the count made in destroy; objects reached through destroyNow or a scene unload may
    // never have been counted.
    if (o->destroyPending_ && !o->destroyed_) --pendingObjects_;
    o->destroyed_ = true;
    doomed_.push_back(o->uid());
  }
}

void World::purgeDoomed() {
  if (doomed_.empty()) return;
  // One pass over the lists for the whole batch: scene unloads destroy thousands.
  auto dead = [](const Component* c) { return c && c->dead_; };
  // Blanked, not erased, so indices stay valid for a running loop and for stored tick slots. This
  // must precede the freeing below, as the test reads each component.
  std::replace_if(components_.begin(), components_.end(), dead, nullptr);
  std::replace_if(tickers_.entries().begin(), tickers_.entries().end(), dead, nullptr);
  std::replace_if(physicsTickers_.entries().begin(), physicsTickers_.entries().end(), dead, nullptr);
  std::replace_if(startQueue_.begin(), startQueue_.end(), dead, nullptr);
  holes_ = true;
  for (std::uint64_t uid : doomed_)
    if (const std::size_t i = slotIndex(uid); i < objects_.size() && objects_[i].object) {
      objects_[i].object.reset();
      ++objectHoles_;
    }
  doomed_.clear();
  // With 10 slots, 5 holes stay and the sixth triggers the sweep; erasing keeps the uid order that
  // slotIndex needs.
  if (objectHoles_ * 2 > objects_.size()) {
    std::erase_if(objects_, [](const ObjectSlot& slot) { return !slot.object; });
    objectHoles_ = 0;
  }
}

void World::destroyNow(SceneObject& object) {
  destroyTree(object);
  purgeDoomed();
}

// Moves the whole tree the object belongs to, not just the object. Activity does not change, so no
// hooks run.
void World::keepAcrossLoads(SceneObject& object) {
  if (object.prototype_) return;
  SceneObject* root = &object;
  while (root->transform_.parent_) root = &root->transform_.parent_->object();
  if (root->scene_ == survivors_.get()) return;
  removeFromParentList(*root);
  survivors_->roots.push_back(root);
  std::vector<SceneObject*> tree;
  collectTree(*root, tree);
  for (SceneObject* o : tree) o->scene_ = survivors_.get();
}

void World::forEachObject(const std::function<bool(SceneObject&)>& visit) const {
  std::vector<SceneObject*> stack;
  const auto roots = pathRoots();
  // Pushed in reverse so the first root is popped first and its subtree finishes before the next
  // root. visit must not free objects still waiting on the stack.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!visit(*o)) return;
    const auto& kids = o->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
  }
}

void World::runStarts() {
  // Indexed and re-reading the size, so components queued by a started hook are started in this
  // same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->queuedForStart_ = false;
    // One disabled since queueing is dropped here; with its queued flag cleared, enabling it again
    // queues it anew.
    if (c->dead_ || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->started();
  }
  startQueue_.clear();
}

// A component on an object destroy() has marked skips its tick for the rest
// of the frame. The mark is looked up only while some object carries it: on a
// large belt that look is the one read of each object's memory in the pass.
bool World::leaving(const Component& c) const { return pendingObjects_ != 0 && c.object_->destroyPending_; }

void World::tickAll() {
  tickers_.forEachLive([this](Component& c) {
    // A component enabled during this pass has not started yet and waits for runStarts.
    if (c.started_ && c.live_ && !leaving(c)) c.tick();
  });
}

void World::physicsTickAll() {
  physicsTickers_.forEachLive([this](Component& c) {
    if (c.started_ && c.live_ && !leaving(c)) c.physicsTick();
  });
}

void World::flushDestroyed() {
  // destroy calls made by hooks append here and are handled in the same flush.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    // An entry may have gone away with an earlier tree.
    if (SceneObject* o = objectByUid(destroyQueue_[i]); o && !o->destroyed_) destroyTree(*o);
  }
  destroyQueue_.clear();
  purgeDoomed();
  compactLists();
}

void World::compactLists() {
  if (!holes_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  // Compaction moves entries, so each component is told its new slot; a stale number would make
  // setLive switch another component.
  tickers_.compact([](Component& c, std::uint32_t slot) {
    c.tickSlot_ = slot;
    return c.live_;
  });
  physicsTickers_.compact([](Component& c, std::uint32_t slot) {
    c.physicsTickSlot_ = slot;
    return c.live_;
  });
  holes_ = false;
}

// Skips the null entries that remain until compactLists runs.
std::size_t World::liveComponentCount() const {
  return static_cast<std::size_t>(
      std::count_if(components_.begin(), components_.end(), [](const Component* c) { return c && c->live_; }));
}

}  // namespace engine
