#pragma once
// Keeps copies of the item templates and hands out an idle one by exact
// template name, making a new copy when none is idle. Copies are idle while
// inactive; items return by being deactivated. The pool never destroys or
// forgets a copy.
//
// A request returns the first idle copy of that name in the order the copies
// were made. The pool hears every copy go in and out of the scene and keeps
// each name's idle copies ordered by that position, so a request costs the
// same however many copies exist.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class PooledObjects : public engine::Component, private engine::ActivityListener {
  SB_COMPONENT(PooledObjects)
 public:
  std::vector<engine::Ref<engine::SceneObject>> ObjectsToPool;  // templates
  int pooledAmount = 0;                                          // copies of each made at start
  std::vector<engine::Ref<engine::SceneObject>> pooledObjects;   // every copy, in order of making

  // An idle copy named `name`, inactive, for the caller to place and
  // activate. Null (and one log line) when no template has that name.
  engine::SceneObject* GetPooledObject(const std::string& name);
  // The first template of `g` named exactly `name`, or null.
  engine::SceneObject* GetRequiredItem(const std::vector<engine::Ref<engine::SceneObject>>& g,
                                       const std::string& name) const;

  // Which entries of pooledObjects are out in the scene: bit i of word i / 64.
  const std::vector<std::uint64_t>& copiesOut();

 protected:
  // Copies requested before the pool starts (a spawner that starts first)
  // stay in the list; the start only adds the pooledAmount copies.
  void started() override;

 private:
  engine::SceneObject& makeCopy(engine::SceneObject& original, const std::string& name);
  void activityChanged(engine::SceneObject& object) override;
  void renamed(engine::SceneObject& object, const std::string& oldName) override;
  // Files entry `index` by its current name and state.
  void index(std::size_t index);
  void file(std::size_t index, const std::string& name, bool out);
  // The list is a public field: when it is not the one indexed (another
  // list was assigned, or an entry no longer holds what was filed there),
  // index it anew.
  void keepIndexCurrent();

  std::unordered_map<std::string, std::set<std::size_t>> idle_;  // by name, positions in pooledObjects
  std::unordered_map<const engine::SceneObject*, std::size_t> position_;
  std::vector<const engine::SceneObject*> filed_;  // what each entry held when indexed
  std::vector<std::uint64_t> out_;
  const engine::Ref<engine::SceneObject>* indexedData_ = nullptr;
  std::size_t indexedSize_ = 0;
  bool stale_ = false;
};
