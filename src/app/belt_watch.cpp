#include "app/belt_watch.h"

#include <algorithm>
#include <bit>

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

void BeltWatch::track(engine::SceneObject* object) {
  Item it;
  it.object = object;
  if (!object) {
    items_.push_back(it);  // keeps items_ in step with the pool's list
    return;
  }
  it.belt = object->getComponent<BeltObject>();
  it.body = object->getComponent<engine::Rigidbody>();
  it.sphere = object->getComponent<engine::SphereCollider>();
  it.look = it.belt ? it.belt->bodyRenderer.get() : nullptr;
  if (object->compareTag("Obs"))
    it.kind = Kind::Obstacle;
  else if (object->compareTag("vib"))
    it.kind = Kind::Stun;
  else if (object->compareTag("Coinpot"))
    it.kind = Kind::CoinPot;
  else if (it.belt && it.belt->isSmashable)
    it.kind = Kind::Smashable;
  items_.push_back(it);
}

void BeltWatch::observe() {
  GamePlayManager* g = GamePlayManager::Instance.get();
  if (g != spawner_.get()) restart(g);
  if (!g) return;
  ++looks_;

  // A continue halves the count; only rises are spawns.
  if (g->fruitCount > lastFruitCount_) totals_.spawns += g->fruitCount - lastFruitCount_;
  lastFruitCount_ = g->fruitCount;

  // The pool knows which of its copies are out; the look costs the items out
  // (and a word per 64 copies), however many copies wait in the pool.
  nowOut_.clear();
  hazardsOut_.clear();
  active_ = 0;
  // Takes in item `i`, out at this look (a lambda, so it inlines into the scan).
  const auto lookAt = [this](std::size_t i) {
    Item& it = items_[i];
    it.hitThisFrame = false;
    const bool wasOut = it.out;
    if (!wasOut) it.outSince = looks_;
    it.out = true;
    ++active_;
    // Each kind reads only the part whose change it counts: on a large belt
    // every component looked at is a trip to memory.
    switch (it.kind) {
      case Kind::Smashable:
      case Kind::CoinPot: {
        // A smash switches the item's sphere off for half a second.
        const bool sphereOn = it.sphere && it.sphere->isEnabled();
        if (wasOut && it.sphereOn && !sphereOn) {
          ++totals_.smashes;
          if (it.kind == Kind::CoinPot) ++totals_.coinPots;
        }
        it.sphereOn = sphereOn;
        break;
      }
      case Kind::Obstacle:
      case Kind::Stun: {
        hazardsOut_.push_back(i);
        // A hazard's body vanishes when the hammer meets it.
        const bool visible = it.look && it.look->isEnabled();
        if (wasOut && it.visible && !visible) {
          it.hitThisFrame = true;
          if (it.kind == Kind::Obstacle) ++totals_.obstacleHits;
          if (it.kind == Kind::Stun) ++totals_.stunHits;
        }
        it.visible = visible;
        break;
      }
      case Kind::Other:
        break;
    }
  };
  const std::vector<std::uint64_t>* bits = nullptr;
  if (PooledObjects* pool = g->Pool.get()) {
    const auto& copies = pool->pooledObjects;
    for (; seenPool_ < copies.size(); ++seenPool_) track(copies[seenPool_].get());
    totals_.created = createdBefore_ + static_cast<long>(seenPool_);
    bits = &pool->copiesOut();
    for (std::size_t w = 0; w < bits->size(); ++w)
      for (std::uint64_t word = (*bits)[w]; word; word &= word - 1) {
        const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
        if (i < items_.size() && items_[i].object) {
          nowOut_.push_back(i);
          lookAt(i);
        }
      }
  }
  // Those out at the last look whose bit is now clear have gone back.
  for (const std::size_t i : out_) {
    const std::size_t w = i / 64;
    if (bits && w < bits->size() && ((*bits)[w] >> (i % 64) & 1)) continue;
    Item& it = items_[i];
    it.out = false;
    ++totals_.releases;
    totals_.lifeFrames += looks_ - it.outSince;
  }
  out_.swap(nowOut_);
  totals_.peakActive = std::max<long>(totals_.peakActive, active_);
}

}  // namespace app
