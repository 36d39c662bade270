/*
 * Reuses scene objects by name. GetPooledObject looks for an idle copy in an index built over the
 * public pooledObjects list, and falls back to makeCopy, which appends and indexes a new one. The
 * pool makes itself the activity listener of the copies it indexes, so activating, deactivating or
 * renaming one moves its position between idle_ and the out_ bits.
 */
#include "gameplay/PooledObjects.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void PooledObjects::describe(engine::TypeBuilder<PooledObjects>& t) {
  t.field("ObjectsToPool", &PooledObjects::ObjectsToPool)
      .field("pooledAmount", &PooledObjects::pooledAmount)
      .field("pooledObjects", &PooledObjects::pooledObjects)
      .method("GetPooledObject", &PooledObjects::GetPooledObject);
}
SB_REGISTER_COMPONENT(PooledObjects)

void PooledObjects::started() {
  for (const auto& entry : ObjectsToPool) {
    engine::SceneObject* original = entry.get();
    if (!original) continue;
    // Copies go into pooledObjects, not the list being walked; 3 templates with pooledAmount 4
    // append 12 copies.
    for (int i = 0; i < pooledAmount; ++i) makeCopy(*original, original->name());
  }
}

engine::SceneObject* PooledObjects::GetRequiredItem(const std::vector<engine::Ref<engine::SceneObject>>& g,
                                                    const std::string& name) const {
  for (const auto& entry : g)
    if (engine::SceneObject* o = entry.get(); o && o->name() == name) return o;
  return nullptr;
}

engine::SceneObject* PooledObjects::GetPooledObject(const std::string& name) {
  keepIndexCurrent();
  if (auto it = idle_.find(name); it != idle_.end()) {
    std::set<std::size_t>& idle = it->second;
    while (!idle.empty()) {
      const std::size_t i = *idle.begin();
      engine::SceneObject* o = pooledObjects[i].get();
      if (o != filed_[i]) {
        // Rewritten in place (or a copy has been destroyed): file the list afresh.
        stale_ = true;
        return GetPooledObject(name);
      }
      // The copy stays filed as idle until it is activated, so a second request for the name
      // before that returns the same object.
      if (o && !o->activeInHierarchy() && o->name() == name) return o;
      idle.erase(idle.begin());  // a copy that has been destroyed
    }
  }
  engine::SceneObject* original = GetRequiredItem(ObjectsToPool, name);
  if (!original) {
    engine().log().write("PooledObjects on \"" + object().name() + "\": no template named \"" + name +
                         "\" in ObjectsToPool");
    return nullptr;
  }
  return &makeCopy(*original, name);
}

const std::vector<std::uint64_t>& PooledObjects::copiesOut() {
  keepIndexCurrent();
  return out_;
}

engine::SceneObject& PooledObjects::makeCopy(engine::SceneObject& original, const std::string& name) {
  // The index is brought up to date before appending, because recording the new data pointer and
  // size below would otherwise hide an earlier outside change to the list.
  keepIndexCurrent();
  engine::SceneObject& copy = engine().world().instantiate(original, &object());
  copy.setActive(false);
  copy.setName(name);
  pooledObjects.emplace_back(&copy);
  // Appending may move the vector's storage; without this refresh the next keepIndexCurrent would
  // rebuild the whole index.
  indexedData_ = pooledObjects.data();
  indexedSize_ = pooledObjects.size();
  index(pooledObjects.size() - 1);
  return copy;
}

void PooledObjects::keepIndexCurrent() {
  // Only the list's address and length are compared here; an entry replaced in place is caught by
  // the filed_ comparison in GetPooledObject.
  if (!stale_ && pooledObjects.data() == indexedData_ && pooledObjects.size() == indexedSize_) return;
  stale_ = false;
  idle_.clear();
  position_.clear();
  filed_.clear();
  out_.clear();
  indexedData_ = pooledObjects.data();
  indexedSize_ = pooledObjects.size();
  for (std::size_t i = 0; i < pooledObjects.size(); ++i) index(i);
}

void PooledObjects::index(std::size_t i) {
  if (out_.size() * 64 <= i) out_.resize(i / 64 + 1, 0);
  engine::SceneObject* o = pooledObjects[i].get();
  if (filed_.size() <= i) filed_.resize(i + 1, nullptr);
  filed_[i] = o;
  if (!o) return;
  o->setActivityListener(this, *this);
  position_[o] = i;
  file(i, o->name(), o->activeInHierarchy());
}

void PooledObjects::file(std::size_t i, const std::string& name, bool out) {
  // Position 70 is bit 6 of word 1; the 64-bit one keeps shifts up to 63 in range.
  const std::uint64_t bit = std::uint64_t{1} << (i % 64);
  if (out) {
    out_[i / 64] |= bit;
    if (auto it = idle_.find(name); it != idle_.end()) it->second.erase(i);
  } else {
    out_[i / 64] &= ~bit;
    idle_[name].insert(i);
  }
}

void PooledObjects::activityChanged(engine::SceneObject& o) {
  keepIndexCurrent();
  // Objects dropped from the list may still report here; they have no position and are ignored.
  if (auto it = position_.find(&o); it != position_.end()) file(it->second, o.name(), o.activeInHierarchy());
}

void PooledObjects::renamed(engine::SceneObject& o, const std::string& oldName) {
  keepIndexCurrent();
  auto it = position_.find(&o);
  if (it == position_.end()) return;
  // file() knows only the new name, so the position must leave the old name's set first.
  if (auto old = idle_.find(oldName); old != idle_.end()) old->second.erase(it->second);
  file(it->second, o.name(), o.activeInHierarchy());
}
