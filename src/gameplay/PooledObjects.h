#pragma once
// Keeps copies of the item templates and hands out an idle one by exact
// template name, making a new copy when none is idle. Copies are idle while
// inactive; items return by being deactivated. The pool never destroys or
// forgets a copy, and its lookup is a walk over every copy made.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class PooledObjects : public engine::Component {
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

 protected:
  // Copies requested before the pool starts (a spawner that starts first)
  // stay in the list; the start only adds the pooledAmount copies.
  void started() override;

 private:
  engine::SceneObject& makeCopy(engine::SceneObject& original, const std::string& name);
};
