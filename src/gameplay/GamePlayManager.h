#pragma once
// The spawner of the play scene and the holder of its shared flags: sets the
// scene up (selected character, menu music, pre-start items), streams the
// level's items from the pool on the repeating delayed call
// "SpawnBeltObject" with per-kind caps, closes the stream with a checker box
// once the budget is spent, and turns the held pointer into the character's
// "Hit" flag. Every counter starts afresh with each load of the scene.
#include <vector>

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PooledObjects.h"

class GamePlayManager : public engine::Component {
  SB_COMPONENT(GamePlayManager)
 public:
  // The live spawner; set at creation, the last created wins.
  static engine::Ref<GamePlayManager> Instance;

  engine::Ref<LevelManager> _levelmanager;
  engine::Ref<PooledObjects> Pool;
  engine::Ref<engine::Animator> PlayerAnim;  // taken from the selected character at set-up
  engine::Ref<engine::SceneObject> SpawnPosition;
  std::vector<engine::Ref<engine::SceneObject>> Players;  // one model per character index
  bool gamestarted = false;                               // items move and touch drives the character
  float AnimatorSpeed = 0;                                // applied to PlayerAnim every frame; 1 at set-up
  int fruitCount = 0;                                     // spawns this attempt, every kind; compared with the budget
  engine::Ref<engine::SceneObject> CheckerBox;            // template
  bool Stopped = false;                                   // the budget is spent and the checker box made
  std::vector<engine::Ref<engine::SceneObject>> FruitPoints;
  engine::Ref<engine::SceneObject> Crate;
  std::vector<engine::Ref<engine::SceneObject>> PowerUpEffect;  // per character index
  std::vector<engine::Ref<engine::SceneObject>> StunnedEffect;  // per character index
  bool istesting = false;
  int TestLevel = 0;
  bool PowerUp = false;    // protection from obstacles and stuns
  bool isstunned = false;  // touch is ignored meanwhile
  engine::Ref<engine::SceneObject> FlipCardGame;
  const engine::AudioClip* Yuck = nullptr;
  const engine::AudioClip* popupSound = nullptr;
  const engine::AudioClip* preLevelCompleteSound = nullptr;
  const engine::AudioClip* postLevelCompleteMusic = nullptr;
  const engine::AudioClip* CoinFall = nullptr;
  const engine::AudioClip* CoinBlast = nullptr;
  const engine::AudioClip* popSound = nullptr;
  const engine::AudioClip* UnlockSound = nullptr;
  const engine::AudioClip* Potion = nullptr;
  const engine::AudioClip* levelCompleteCountSound = nullptr;
  // The reward count-up's ticks, lowest first: the tick climbs with the amount.
  std::vector<const engine::AudioClip*> CountTicks;
  const engine::AudioClip* HitSound = nullptr;
  const engine::AudioClip* PreLC2 = nullptr;
  const engine::AudioClip* CrateBlast = nullptr;
  const engine::AudioClip* Chest = nullptr;
  const engine::AudioClip* Grinder = nullptr;
  const engine::AudioClip* IngameMusic = nullptr;
  const engine::AudioClip* UImusic = nullptr;
  bool IfReachedChecker = false;
  int Obscount = 0;
  int VibrationCount = 0;
  engine::Ref<engine::SceneObject> lastSpawnedObject;
  int CollectableCount = 0;

  void SetupGame();
  void SetObject();
  void IntialiseObj();
  void SpawnBeltObject();
  void CancelInstantiating();
  void CancelInvokeR();

  // The record that plays level index `index`, through LevelManager::LevelAt
  // (an empty record, reported once, when no level manager is wired).
  const Levels& LevelRecord(int index) const;
  const Levels& CurrentLevelRecord() const;

 protected:
  void created() override;
  void started() override;
  void tick() override;

 private:
  engine::SceneObject* takeFromPool(const engine::SceneObject& original);
  mutable bool reportedNoLevels_ = false;
};
