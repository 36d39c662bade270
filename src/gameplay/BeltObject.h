#pragma once
// What every belt item carries (fruit, coin pots, obstacles, stun hazards,
// the checker box) and, marked as crate, the bonus crate. It moves the item
// along -x while play runs, resolves the smashing collider's contacts
// (counters, score, power points, penalties, crate hits) and decides the
// end of the level when the checker box reaches the character. The kind is
// authored: the tag and the flags below.
//
// Delayed calls it starts on itself, by name: "InvokeCollider" (0.5 s),
// "InvokeNormalAnim" (0.3 s), "InvokeLevelFail" (0.8 s),
// "InvokeCheckerBoxFunction" (1.0 s). They run even if the item has been
// deactivated at the destroy point in the meantime.
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/rigidbody.h"

class BeltObject : public engine::Component {
  SB_COMPONENT(BeltObject)
 public:
  bool isCheckerBox = false;
  engine::Ref<engine::Rigidbody> rb;  // taken at start (not for the crate)
  float speed = 0;                    // taken at start from the level's ObjectSpeed
  engine::Ref<engine::SceneObject> Splat;
  engine::Ref<engine::MeshRenderer> bodyRenderer;
  bool isSmashable = false;  // fruit, vegetables and coin pots
  engine::Ref<engine::ParticleSystem> Splash;
  engine::Ref<engine::ParticleSystem> Extraps;
  bool IsCrate = false;
  bool isSmashed = false;  // recorded only
  int currentLevel = 0;    // taken at start; the checker box raises it to read the next record
  engine::Ref<engine::ParticleSystem> Clouds;
  bool isVib = false;             // stun hazard: a hit shakes but never fails the level
  bool CrateIsAvailable = false;  // recorded only
  const engine::Texture* crackedTexture = nullptr;
  const engine::Texture* brokenTexture = nullptr;
  const engine::Texture* intactTexture = nullptr;
  engine::Ref<engine::SharedMaterial> CrateMat;
  engine::Ref<engine::ParticleSystem> Cratehit;
  int hitCount = 0;
  float LastSmashTime = 0;  // declared only

  void CheckCont();
  void InvokeCollider();
  void InvokeNormalAnim();
  void InvokeLevelFail();
  void InvokeCheckerBoxFunction();

 protected:
  void started() override;
  void tick() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  void smash();
  void hitHazard();
  void hitCrate();
  void reachChecker();
  void replayCrateWobble();
};
