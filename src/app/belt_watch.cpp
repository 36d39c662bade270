#include "app/belt_watch.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "gameplay/BeltObject.h"
#include "gameplay/GamePlayManager.h"

namespace app {

GamePlayManager* BeltWatch::spawner() const { return spawner_.get(); }

void BeltWatch::restart(GamePlayManager* spawner) {
  createdBefore_ += static_cast<long>(seenPool_);
  items_.clear();
  out_.clear();
  seenPool_ = 0;
  lastFruitCount_ = 0;
  active_ = 0;
  spawner_.reset(spawner);
}

void BeltWatch::track(engine::SceneObject& object) {
  Item it;
  it.object = &object;
  it.belt = object.getComponent<BeltObject>();
  it.body = object.getComponent<engine::Rigidbody>();
  it.sphere = object.getComponent<engine::SphereCollider>();
  it.look = it.belt ? it.belt->MR.get() : nullptr;
  if (object.compareTag("Obs"))
    it.kind = Kind::Obstacle;
  else if (object.compareTag("vib"))
    it.kind = Kind::Stun;
  else if (object.compareTag("Coinpot"))
    it.kind = Kind::CoinPot;
  else if (it.belt && it.belt->isSmashable)
    it.kind = Kind::Smashable;
  items_.push_back(it);
}

void BeltWatch::observe() {
  GamePlayManager* g = GamePlayManager::Instance.get();
  if (g != spawner_.get()) restart(g);
  if (!g) return;

  // A continue halves the count; only rises are spawns.
  bool lookEverywhere = g->fruitCount != lastFruitCount_ || items_.empty() || ++framesSinceLook_ >= kLookEveryFrames;
  if (g->fruitCount > lastFruitCount_) totals_.spawns += g->fruitCount - lastFruitCount_;
  lastFruitCount_ = g->fruitCount;

  const PooledObjects* pool = g->Pool.get();
  if (pool) {
    const auto& copies = pool->pooledObjects;
    lookEverywhere = lookEverywhere || seenPool_ < copies.size();
    for (; seenPool_ < copies.size(); ++seenPool_)
      if (engine::SceneObject* o = copies[seenPool_].get()) track(*o);
    totals_.created = createdBefore_ + static_cast<long>(seenPool_);
  }

  // Items come out when the spawner picks them (the count rises); between
  // picks only the items already out need a look, with a glance over all of
  // them now and then for copies brought out some other way.
  if (lookEverywhere) {
    framesSinceLook_ = 0;
    out_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      const bool now = it.object->activeInHierarchy();
      if (now)
        out_.push_back(i);
      else
        it.out = false;
    }
  }

  active_ = 0;
  hazardsOut_.clear();
  std::size_t kept = 0;
  for (std::size_t n = 0; n < out_.size(); ++n) {
    const std::size_t i = out_[n];
    Item& it = items_[i];
    it.hitThisFrame = false;
    const bool wasOut = it.out;
    it.out = it.object->activeInHierarchy();
    if (!it.out) continue;  // back in the pool
    out_[kept++] = i;
    ++active_;
    const bool smashable = it.kind == Kind::Smashable || it.kind == Kind::CoinPot;
    if (!smashable && it.kind != Kind::Other) hazardsOut_.push_back(i);
    const bool sphereOn = it.sphere && it.sphere->isEnabled();
    const bool visible = it.look && it.look->isEnabled();
    if (wasOut) {
      // A smash switches the item's sphere off for half a second.
      if (smashable && it.sphereOn && !sphereOn) {
        ++totals_.smashes;
        if (it.kind == Kind::CoinPot) ++totals_.coinPots;
      }
      // A hazard's body vanishes when the hammer meets it.
      if (!smashable && it.visible && !visible) {
        it.hitThisFrame = true;
        if (it.kind == Kind::Obstacle) ++totals_.obstacleHits;
        if (it.kind == Kind::Stun) ++totals_.stunHits;
      }
    }
    it.sphereOn = sphereOn;
    it.visible = visible;
  }
  out_.resize(kept);
  totals_.peakActive = std::max<long>(totals_.peakActive, active_);
}

}  // namespace app
