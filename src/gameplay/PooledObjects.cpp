#include "gameplay/PooledObjects.h"

#include "engine/engine.h"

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
  for (const auto& entry : pooledObjects)
    if (engine::SceneObject* o = entry.get(); o && !o->activeInHierarchy() && o->name() == name) return o;
  engine::SceneObject* original = GetRequiredItem(ObjectsToPool, name);
  if (!original) {
    engine().log().write("PooledObjects on \"" + object().name() + "\": no template named \"" + name +
                         "\" in ObjectsToPool");
    return nullptr;
  }
  return &makeCopy(*original, name);
}

engine::SceneObject& PooledObjects::makeCopy(engine::SceneObject& original, const std::string& name) {
  engine::SceneObject& copy = engine().world().instantiate(original, &object());
  copy.setActive(false);
  copy.setName(name);
  pooledObjects.emplace_back(&copy);
  return copy;
}
