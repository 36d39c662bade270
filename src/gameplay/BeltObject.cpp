/*
 * Drives one belt item, whose flags select its role: smashable item, hazard, crate or checker box.
 * While play runs, each tick pushes everything but the crate along the belt, and trigger contacts
 * choose the reaction. Smashing feeds the counters and score, a hazard schedules a failure, and
 * the checker box compares score with target and either brings out the crate or ends the level.
 * The spawner, screen and sound player are looked up at each use and may be absent, so every use
 * is guarded.
 */
#include "gameplay/BeltObject.h"

#include <functional>
#include <limits>
#include <optional>

#include "audio/SoundManager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "gameplay/FruitMission.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/PlayScreen.h"
#include "motion/TweenMove.h"
#include "motion/TweenScale.h"
#include "state/GameManager.h"

void BeltObject::describe(engine::TypeBuilder<BeltObject>& t) {
  t.field("isCheckerBox", &BeltObject::isCheckerBox)
      .field("rb", &BeltObject::rb)
      .field("speed", &BeltObject::speed)
      .field("Splat", &BeltObject::Splat)
      .field("MR", &BeltObject::bodyRenderer)
      .field("isSmashable", &BeltObject::isSmashable)
      .field("Splash", &BeltObject::Splash)
      .field("Extraps", &BeltObject::Extraps)
      .field("IsCrate", &BeltObject::IsCrate)
      .field("isSmashed", &BeltObject::isSmashed)
      .field("currentLevel", &BeltObject::currentLevel)
      .field("Clouds", &BeltObject::Clouds)
      .field("isVib", &BeltObject::isVib)
      .field("CrateIsAvailable", &BeltObject::CrateIsAvailable)
      .field("C1", &BeltObject::crackedTexture)
      .field("C2", &BeltObject::brokenTexture)
      .field("Cnormal", &BeltObject::intactTexture)
      .field("CrateMat", &BeltObject::CrateMat)
      .field("Cratehit", &BeltObject::Cratehit)
      .field("hitCount", &BeltObject::hitCount)
      .field("LastSmashTime", &BeltObject::LastSmashTime)
      .method("CheckCont", &BeltObject::CheckCont)
      .method("InvokeCollider", &BeltObject::InvokeCollider)
      .method("InvokeNormalAnim", &BeltObject::InvokeNormalAnim)
      .method("InvokeLevelFail", &BeltObject::InvokeLevelFail)
      .method("InvokeCheckerBoxFunction", &BeltObject::InvokeCheckerBoxFunction);
}
SB_REGISTER_COMPONENT(BeltObject)

namespace {

// Ties an object tag to the fruit kind a mission can ask for and to the saved counter's getter and
// setter. GameManager overloads one name for both, which is why the table needs the casts to pick
// each overload.
struct FruitCounter {
  const char* tag;
  TypeFruit kind;
  int (*get)();
  void (*set)(int);
};

// Tags are spelled "Eggplant" and "Squash", the counters EggPlant and Sqaush.
const FruitCounter kFruitCounters[] = {
    {"Apple", TypeFruit::Apple, static_cast<int (*)()>(&GameManager::Apple),
     static_cast<void (*)(int)>(&GameManager::Apple)},
    {"Potato", TypeFruit::Potato, static_cast<int (*)()>(&GameManager::Potato),
     static_cast<void (*)(int)>(&GameManager::Potato)},
    {"Orange", TypeFruit::Orange, static_cast<int (*)()>(&GameManager::Orange),
     static_cast<void (*)(int)>(&GameManager::Orange)},
    {"Eggplant", TypeFruit::Eggplant, static_cast<int (*)()>(&GameManager::EggPlant),
     static_cast<void (*)(int)>(&GameManager::EggPlant)},
    {"Squash", TypeFruit::Squash, static_cast<int (*)()>(&GameManager::Sqaush),
     static_cast<void (*)(int)>(&GameManager::Sqaush)},
    {"Coconut", TypeFruit::Coconut, static_cast<int (*)()>(&GameManager::Coconut),
     static_cast<void (*)(int)>(&GameManager::Coconut)},
};

GamePlayManager* spawner() { return GamePlayManager::Instance.get(); }
PlayScreen* ui() { return PlayScreen::Live.get(); }
SoundManager* sound() { return SoundManager::instance.get(); }

engine::Animator* playerAnim() {
  GamePlayManager* g = spawner();
  return g ? g->PlayerAnim.get() : nullptr;
}

void setFlag(const char* flag, bool value) {
  if (engine::Animator* a = playerAnim()) a->SetBool(flag, value);
}

// Without a spawner this yields a default-constructed record, so callers can read fields without a
// null check.
const Levels& record(int index) {
  if (GamePlayManager* g = spawner()) return g->LevelRecord(index);
  static const Levels kNoRecord;
  return kNoRecord;
}

}  // namespace

void BeltObject::started() {
  // hitCrate writes the damage textures into this material, so it is put back to intact before new
  // strikes.
  if (engine::SharedMaterial* mat = CrateMat.get()) mat->state.mainTexture = intactTexture;
  currentLevel = GameManager::CurrentLevel();
  const Levels& level = record(currentLevel);
  CrateIsAvailable = level.IsCrateAvailable;
  // The crate leaves before speed and rb are set, as it does not travel on the belt.
  if (IsCrate) return;
  speed = level.ObjectSpeed;
  rb.reset(getComponent<engine::Rigidbody>());
  // The checker box needs speed and body, but has no splat or sphere collider to prepare.
  if (isCheckerBox) return;
  if (auto* sphere = getComponent<engine::SphereCollider>()) sphere->setEnabled(true);
  if (engine::SceneObject* splat = Splat.get()) {
    engine::Vec3 e = splat->transform().localEulerAngles();
    // Gives each splat its own turn about the vertical axis, so repeated items do not leave
    // identical marks.
    e.y = static_cast<float>(engine().random().range(0, 350));
    splat->transform().setLocalEulerAngles(e);
  }
}

void BeltObject::tick() {
  if (IsCrate) return;
  GamePlayManager* g = spawner();
  if (!g || !g->gamestarted) return;  // otherwise items coast on as they were
  // Written anew each tick, so whatever slowed the body is overridden while play runs; positive
  // speed moves toward negative x.
  if (engine::Rigidbody* body = rb.get()) body->setVelocity({-speed, 0, 0});
}

// Counts a smashed item by its tag. A fruit raises its counter only when the current mission asks
// for that kind; a coin pot always pays out. The mission is looked up at most once, and only after
// a tag has matched.
void BeltObject::CheckCont() {
  std::optional<TypeFruit> asked;
  bool looked = false;
  for (const FruitCounter& f : kFruitCounters) {
    if (!object().compareTag(f.tag)) continue;
    if (!looked) {
      looked = true;
      // No fruit tracker in the scene: fruit is simply not counted.
      if (const FruitMission* tracker = FruitMission::Live.get())
        asked = tracker->askedFruit(GameManager::CurrentMission3());
    }
    if (asked && *asked == f.kind) {
      f.set(f.get() + 1);
      engine().log().debug(std::to_string(f.get()));
    }
  }
  if (object().compareTag("Coinpot")) {
    if (SoundManager* s = sound()) s->PlaySingle(spawner() ? spawner()->CoinBlast : nullptr, 1.0f);
    GameManager::CoinPot(GameManager::CoinPot() + 1);
    // Stops charging at 10: a stored 9 becomes 10, and 10 stays.
    if (GameManager::PowerUp() <= 9) GameManager::PowerUp(GameManager::PowerUp() + 1);
    if (PlayScreen* u = ui()) u->powerUpChanged();
  }
}

void BeltObject::triggerEntered(engine::Collider& other) {
  const engine::SceneObject& o = other.object();
  // The end of the belt retires an item by hiding it, not destroying it. The splat goes off and
  // the body's renderer comes back on, so a reactivated item looks whole again.
  if (o.compareTag("DestroyPoint") && !IsCrate) {
    if (engine::Rigidbody* body = rb.get()) body->setVelocity({});
    object().setActive(false);
    if (engine::SceneObject* splat = Splat.get()) splat->setActive(false);
    if (engine::MeshRenderer* mr = bodyRenderer.get()) mr->setEnabled(true);
  }
  if (o.compareTag("Smasher") && !isCheckerBox) {
    // Order matters: isSmashable wins over IsCrate, and an item with neither flag counts as a
    // hazard.
    if (isSmashable)
      smash();
    else if (!IsCrate)
      hitHazard();
    else
      hitCrate();
  }
  if (o.compareTag("Smasher") && isCheckerBox) reachChecker();
}

// Handles a good hit: counts the item, plays its effects, swaps the body for the splat and awards
// a point. The object stays active so that the splat travels on and the delayed collider call can
// run.
void BeltObject::smash() {
  isSmashed = true;
  CheckCont();
  PlayScreen* u = ui();
  if (u) u->armScoreBoost();
  if (SoundManager* s = sound()) s->PlaySplash();
  if (engine::ParticleSystem* p = Splash.get()) p->Play();
  if (engine::MeshRenderer* mr = bodyRenderer.get()) mr->setEnabled(false);
  if (engine::SceneObject* splat = Splat.get()) splat->setActive(true);
  // The camera's kick grows with the booster band (x1 to x5); the fill's
  // value at 1 (no band) kicks as hard as x5.
  const int band = u ? u->boosterBand() : 1;
  // Band 1 gives 1.0, band 3 gives 1.5, and bands 5 and 0 both give 2.0.
  engine().app().kickCamera(1.f + 0.25f * static_cast<float>((band == 0 ? 5 : band) - 1));
  // Not again for half a second; after that the invisible item counts again.
  if (auto* sphere = getComponent<engine::SphereCollider>()) sphere->setEnabled(false);
  callLater(&BeltObject::InvokeCollider, 0.5f);
  // Points stop once the target is reached, so further smashes still count fruit and play effects
  // but leave the score alone.
  if (u && u->score() < record(GameManager::CurrentLevel()).TargetScore) u->addPoint();
}

void BeltObject::hitHazard() {
  if (engine::ParticleSystem* p = Splash.get()) p->Play();
  if (engine::ParticleSystem* p = Extraps.get()) p->Stop();
  if (engine::MeshRenderer* mr = bodyRenderer.get()) mr->setEnabled(false);
  GamePlayManager* g = spawner();
  if (g && g->PowerUp) return;  // protected: only the burst
  engine().app().vibrate();
  setFlag("Vibrate", true);
  callLater(&BeltObject::InvokeNormalAnim, 0.3f);
  // One failure per contact burst: a stone that touches again before its
  // report fires does not schedule a second one.
  if (!isVib && !isCallPending(&BeltObject::InvokeLevelFail)) {
    // A second touch 0.3 seconds after the first finds the report pending, so it shakes again but
    // adds no failure. An item with isVib set never schedules one.
    engine().app().obstacleBlow();
    callLater(&BeltObject::InvokeLevelFail, 0.8f);
  }
}

// Takes one hammer strike on the crate. Counting from 0, ten strikes are absorbed and the eleventh
// breaks it, which ends play and tells the screen.
void BeltObject::hitCrate() {
  GamePlayManager* g = spawner();
  if (hitCount <= 9) {
    if (engine::ParticleSystem* p = Cratehit.get()) p->Play();
    if (engine::SharedMaterial* mat = CrateMat.get()) {
      // Compared before the increment, so from 0 the fifth strike shows the cracks and the seventh
      // the broken look.
      if (hitCount == 4) mat->state.mainTexture = crackedTexture;
      if (hitCount == 6) mat->state.mainTexture = brokenTexture;
    }
    replayCrateWobble();
    hitCount += 1;
    if (SoundManager* s = sound()) s->PlaySingle(g ? g->HitSound : nullptr, 1.0f);
    return;
  }
  engine().log().debug("Checking");
  engine().app().kickCamera(2.f);
  if (SoundManager* s = sound()) s->PlaySingle(g ? g->CrateBlast : nullptr, 1.0f);
  if (engine::Transform* first = transform().child(0))
    if (auto* mr = first->object().getComponent<engine::MeshRenderer>()) mr->setEnabled(false);
  if (engine::ParticleSystem* p = Clouds.get()) p->Play();
  // Stops the belt push in every item's tick.
  if (g) g->gamestarted = false;
  setFlag("Hit", false);
  PlayScreen* u = ui();
  // An unlock popup already on screen is not triggered again.
  if (u && !u->showsUnlockPopup()) u->crateBroken();
}

void BeltObject::replayCrateWobble() {
  // The crate works with or without its motion components; switching one off
  // and on replays its animation.
  TweenScale* scale = nullptr;
  TweenMove* move = nullptr;
  // Searches depth first from the crate itself and keeps the first of each kind; the two may sit
  // on different objects.
  std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
    if (!scale) scale = o.getComponent<TweenScale>();
    if (!move) move = o.getComponent<TweenMove>();
    for (engine::Transform* c : o.transform().children()) visit(c->object());
  };
  visit(object());
  for (engine::Component* c : {static_cast<engine::Component*>(scale), static_cast<engine::Component*>(move)}) {
    if (!c) continue;
    c->setEnabled(false);
    c->setEnabled(true);
  }
}

// Decides the level's outcome when the checker box meets the hammer. If the next level's record is
// marked Unlocked, a met target brings out the crate and a missed one fails at once; otherwise the
// verdict waits one second.
void BeltObject::reachChecker() {
  GamePlayManager* g = spawner();
  if (g) g->IfReachedChecker = true;
  // The box breaks open where the hammer met it.
  if (engine::ParticleSystem* p = Splash.get()) p->Play();
  if (engine::Rigidbody* body = rb.get()) body->drag = 100;  // a hard brake; the belt still pushes while play runs
  // With its collider off, the box does not set off this decision a second time.
  if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
  // Saturates: a stored index at the top of the int range has no next number.
  if (currentLevel < std::numeric_limits<int>::max()) currentLevel += 1;
  const Levels& next = record(currentLevel);
  if (next.Unlocked) {
    PlayScreen* u = ui();
    // currentLevel now points at the next level, so the target is read through GameManager, which
    // still names the level being played.
    const int target = record(GameManager::CurrentLevel()).TargetScore;
    if (u && u->score() >= target) {
      // "Hit" is left as it is on this path; hitCrate clears it when the crate breaks.
      if (engine::SceneObject* crate = g ? g->Crate.get() : nullptr) crate->setActive(true);
    } else if (u && !u->showsLevelFail()) {
      u->levelFailed();
    }
    return;
  }
  callLater(&BeltObject::InvokeCheckerBoxFunction, 1.0f);
  setFlag("Hit", false);
}

void BeltObject::InvokeCollider() {
  if (auto* sphere = getComponent<engine::SphereCollider>()) sphere->setEnabled(true);
}

void BeltObject::InvokeNormalAnim() { setFlag("Vibrate", false); }

void BeltObject::InvokeLevelFail() {
  if (PlayScreen* u = ui()) u->levelFailed();
}

// Reads the score afresh after the delay, so points earned in that second count. Equalling the
// target is enough to complete the level, and a failure already showing is not reported again.
void BeltObject::InvokeCheckerBoxFunction() {
  PlayScreen* u = ui();
  if (!u) return;
  if (u->score() >= record(GameManager::CurrentLevel()).TargetScore)
    u->levelCompleted();
  else if (!u->showsLevelFail())
    u->levelFailed();
}
