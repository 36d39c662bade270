#pragma once
// Watches the play scene's belt from outside, the way a spectator would:
// which pooled items are out, what kind each is, which were just smashed or
// hit, and how many the spawner has sent. Shared by --stats and the
// autoplay bot; it never changes the game. Call observe() once after every
// frame; a scene load (a new spawner) starts a fresh view, totals carry on.
#include <cstdint>
#include <vector>

#include "engine/ref.h"

namespace engine {
class Engine;
class MeshRenderer;
class Rigidbody;
class SceneObject;
class SphereCollider;
}  // namespace engine
class BeltObject;
class GamePlayManager;

namespace app {

class BeltWatch {
 public:
  enum class Kind { Smashable, CoinPot, Obstacle, Stun, Other };

  // One pooled copy. Pointers stay valid while `spawner` is: the pool never
  // destroys a copy before its scene goes. `object` is null for an entry of
  // the pool's list that was empty when first seen.
  struct Item {
    engine::SceneObject* object = nullptr;
    BeltObject* belt = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::SphereCollider* sphere = nullptr;
    engine::MeshRenderer* look = nullptr;
    Kind kind = Kind::Other;
    bool out = false;           // active in the scene at the last look
    bool sphereOn = false;      // last frame's collider state (smashable kinds only)
    bool visible = false;       // last frame's renderer state (hazards only)
    bool hitThisFrame = false;  // an obstacle or stun hazard burst this frame
    long outSince = 0;          // the look at which it was first seen out
  };

  struct Totals {
    long spawns = 0;        // spawner picks, from its fruitCount
    long smashes = 0;       // smashes of smashable items (a repeat smash counts again)
    long coinPots = 0;      // smashes of coin pots (also in smashes)
    long obstacleHits = 0;  // obstacle bursts
    long stunHits = 0;      // stun hazard bursts
    long created = 0;       // pooled copies ever made
    long peakActive = 0;    // most pooled items out at once
    long releases = 0;      // items seen going back into the pool
    long lifeFrames = 0;    // frames those items were out, summed
  };

  explicit BeltWatch(engine::Engine& engine) : engine_(engine) {}

  void observe();

  // The live spawner being watched, or null (no play scene).
  GamePlayManager* spawner() const;
  const std::vector<Item>& items() const { return items_; }
  // Indexes into items() of the obstacles and stun hazards out this frame.
  const std::vector<std::size_t>& hazardsOut() const { return hazardsOut_; }
  int activeCount() const { return active_; }
  const Totals& totals() const { return totals_; }

 private:
  void restart(GamePlayManager* spawner);
  void track(engine::SceneObject* object);

  engine::Engine& engine_;
  engine::Ref<GamePlayManager> spawner_;
  std::vector<Item> items_;       // one per pooled copy, in pool order
  std::vector<std::size_t> out_;  // items out at the last look, in pool order
  std::vector<std::size_t> nowOut_;
  std::vector<std::size_t> hazardsOut_;
  std::size_t seenPool_ = 0;  // pooled copies already in items_
  int lastFruitCount_ = 0;
  int active_ = 0;
  long looks_ = 0;          // observe() calls since the start
  long createdBefore_ = 0;  // copies of earlier scenes' pools
  Totals totals_;
};

}  // namespace app
