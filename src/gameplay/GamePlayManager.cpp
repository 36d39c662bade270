/*
 * Runs one attempt at a level from set-up to the closing checker box. started() calls SetupGame,
 * which resets the flags, shows the chosen character and lays out the pre-start items; the stream
 * itself begins with a call to IntialiseObj. From then on SpawnBeltObject counts its picks in
 * fruitCount, and tick compares that count with the record's budget through CancelInstantiating
 * until Stopped is set. Level records come from LevelManager and belt items from the pool, while
 * the checker box is instantiated directly.
 */
#include "gameplay/GamePlayManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "state/GameManager.h"

engine::Ref<GamePlayManager> GamePlayManager::Instance;

void GamePlayManager::describe(engine::TypeBuilder<GamePlayManager>& t) {
  t.field("_levelmanager", &GamePlayManager::_levelmanager)
      .field("Pool", &GamePlayManager::Pool)
      .field("PlayerAnim", &GamePlayManager::PlayerAnim)
      .field("SpawnPosition", &GamePlayManager::SpawnPosition)
      .field("Players", &GamePlayManager::Players)
      .field("gamestarted", &GamePlayManager::gamestarted)
      .field("AnimatorSpeed", &GamePlayManager::AnimatorSpeed)
      .field("fruitCount", &GamePlayManager::fruitCount)
      .field("CheckerBox", &GamePlayManager::CheckerBox)
      .field("Stopped", &GamePlayManager::Stopped)
      .field("FruitPoints", &GamePlayManager::FruitPoints)
      .field("Crate", &GamePlayManager::Crate)
      .field("PowerUpEffect", &GamePlayManager::PowerUpEffect)
      .field("StunnedEffect", &GamePlayManager::StunnedEffect)
      .field("istesting", &GamePlayManager::istesting)
      .field("TestLevel", &GamePlayManager::TestLevel)
      .field("PowerUp", &GamePlayManager::PowerUp)
      .field("isstunned", &GamePlayManager::isstunned)
      .field("FlipCardGame", &GamePlayManager::FlipCardGame)
      .field("Yuck", &GamePlayManager::Yuck)
      .field("Popup", &GamePlayManager::popupSound)
      .field("PreLC", &GamePlayManager::preLevelCompleteSound)
      .field("PostLC", &GamePlayManager::postLevelCompleteMusic)
      .field("CoinFall", &GamePlayManager::CoinFall)
      .field("CoinBlast", &GamePlayManager::CoinBlast)
      .field("popup", &GamePlayManager::popSound)
      .field("UnlockSound", &GamePlayManager::UnlockSound)
      .field("Potion", &GamePlayManager::Potion)
      .field("CountLC", &GamePlayManager::levelCompleteCountSound)
      .field("CountTicks", &GamePlayManager::CountTicks)
      .field("HitSound", &GamePlayManager::HitSound)
      .field("PreLC2", &GamePlayManager::PreLC2)
      .field("CrateBlast", &GamePlayManager::CrateBlast)
      .field("Chest", &GamePlayManager::Chest)
      .field("Grinder", &GamePlayManager::Grinder)
      .field("IngameMusic", &GamePlayManager::IngameMusic)
      .field("UImusic", &GamePlayManager::UImusic)
      .field("IfReachedChecker", &GamePlayManager::IfReachedChecker)
      .field("Obscount", &GamePlayManager::Obscount)
      .field("VibrationCount", &GamePlayManager::VibrationCount)
      .field("lastSpawnedObject", &GamePlayManager::lastSpawnedObject)
      .field("CollectableCount", &GamePlayManager::CollectableCount)
      .staticField("Instance", &GamePlayManager::Instance)
      .method("SetupGame", &GamePlayManager::SetupGame)
      .method("SetObject", &GamePlayManager::SetObject)
      .method("IntialiseObj", &GamePlayManager::IntialiseObj)
      .method("SpawnBeltObject", &GamePlayManager::SpawnBeltObject)
      .method("CancelInstantiating", &GamePlayManager::CancelInstantiating)
      .method("CancelInvokeR", &GamePlayManager::CancelInvokeR);
}
SB_REGISTER_COMPONENT(GamePlayManager)

void GamePlayManager::created() { Instance.reset(this); }

void GamePlayManager::started() {
  // Test-level switch: acts once per store, so the next start plays on.
  if (istesting && engine().prefs().getInt("test", 0) == 0) {
    GameManager::CurrentLevel(TestLevel);
    engine().prefs().setInt("test", 1);
  }
  SetupGame();
}

const Levels& GamePlayManager::LevelRecord(int index) const {
  if (const LevelManager* levels = _levelmanager.get()) return levels->LevelAt(index);
  // Static, so the returned reference stays valid after the call.
  static const Levels kNoRecord;
  if (!reportedNoLevels_)
    engine().log().write("GamePlayManager on \"" + object().name() + "\": _levelmanager is not set; no level records");
  reportedNoLevels_ = true;
  return kNoRecord;
}

const Levels& GamePlayManager::CurrentLevelRecord() const { return LevelRecord(GameManager::CurrentLevel()); }

// Leaves gamestarted false, so tick ignores the pointer until something sets it.
void GamePlayManager::SetupGame() {
  IfReachedChecker = false;
  Stopped = false;
  PowerUp = false;
  AnimatorSpeed = 1.0f;
  fruitCount = 0;
  gamestarted = false;

  // Every model is hidden first, so a previously shown character does not stay beside the selected
  // one.
  for (auto& p : Players)
    if (engine::SceneObject* o = p.get()) o->setActive(false);
  int selected = GameManager::CurrentPlayer();
  // The range tests come before the slot is read: with 3 Players, index 3 stops at the second
  // test. An empty slot also falls back to character 0.
  if (selected < 0 || static_cast<std::size_t>(selected) >= Players.size() ||
      !Players[static_cast<std::size_t>(selected)]) {
    engine().log().write("GamePlayManager: no character at index " + std::to_string(selected) + " (Players has " +
                         std::to_string(Players.size()) + "); showing character 0");
    selected = 0;
  }
  // With an empty Players list even index 0 is out of range, so the fallback is checked again.
  if (static_cast<std::size_t>(selected) < Players.size()) {
    if (engine::SceneObject* player = Players[static_cast<std::size_t>(selected)].get()) {
      player->setActive(true);
      // If the model has no animator this becomes null, and tick then skips the input and speed
      // handling.
      PlayerAnim.reset(player->getComponentInChildren<engine::Animator>());
    }
  }

  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayMusic(UImusic, 0.7f);
  SetObject();
}

// The pool is asked by the template's name, so a template must be named as the pool knows it.
// Callers accept null: SetObject moves on to the next marker, and SpawnBeltObject ends that turn.
engine::SceneObject* GamePlayManager::takeFromPool(const engine::SceneObject& original) {
  PooledObjects* pool = Pool.get();
  if (!pool) {
    engine().log().write("GamePlayManager: Pool is not set; nothing is spawned");
    return nullptr;
  }
  return pool->GetPooledObject(original.name());
}

void GamePlayManager::SetObject() {
  // The pre-start items always come from the second record, whatever the level.
  const Levels& second = LevelRecord(1);
  // Limits the draw to the first two entries: 5 Smashables give 2 choices, 1 gives 1, and 0 is
  // reported in the loop, which then ends.
  const int choices = static_cast<int>(std::min<std::size_t>(second.Smashables.size(), 2));
  for (auto& marker : FruitPoints) {
    engine::SceneObject* at = marker.get();
    if (!at) continue;
    if (choices == 0) {
      engine().log().write("GamePlayManager: level record 1 has no Smashables; no pre-start items");
      return;
    }
    const engine::SceneObject* original =
        second.Smashables[static_cast<std::size_t>(engine().random().range(0, choices))].get();
    if (!original) continue;
    engine::SceneObject* copy = takeFromPool(*original);
    if (!copy) continue;
    // Placed before activation, so the item is already at its marker when it becomes active.
    copy->transform().setPosition(at->transform().position());
    copy->setActive(true);
  }
}

// The interval is drawn once and kept for the whole stream, so the spacing varies between streams
// and not between items. The first spawn has no delay.
void GamePlayManager::IntialiseObj() {
  const Levels& level = CurrentLevelRecord();
  const float interval = engine().random().range(level.Min, level.Max);
  callRepeating(&GamePlayManager::SpawnBeltObject, 0.0f, interval);
}

void GamePlayManager::SpawnBeltObject() {
  const Levels& level = CurrentLevelRecord();
  if (level.Smashables.empty()) {
    engine().log().write("GamePlayManager: the level record has no Smashables; nothing to spawn");
    return;
  }
  // Draws from the first `count` entries, or from all of them if there are fewer. The list must
  // not be empty, which the check above ensures, and the integer range must exclude its upper
  // bound, since n can equal the list's size.
  const auto pick = [&](int count) {
    const int n = static_cast<int>(std::min<std::size_t>(level.Smashables.size(), static_cast<std::size_t>(count)));
    return level.Smashables[static_cast<std::size_t>(engine().random().range(0, n))].get();
  };
  engine::SceneObject* chosen = pick(static_cast<int>(level.Smashables.size()));
  // Counted before the entry is checked, so an empty entry or a failed pool request still uses up
  // budget and the level can reach its end.
  fruitCount += 1;
  lastSpawnedObject.reset(chosen);
  if (!chosen) {
    engine().log().write("GamePlayManager: a Smashables entry of the level record is empty");
    return;
  }

  // Each capped kind has its own count, raised before the comparison. With an ObstacleCount of 2,
  // the third "Obs" pick makes 3 > 2 and is replaced. Replaced picks stay counted, so later ones
  // of that kind are replaced too.
  int count = 0, cap = 0;
  bool capped = true;
  if (chosen->compareTag("Obs")) {
    count = ++Obscount;
    cap = level.ObstacleCount;
  } else if (chosen->compareTag("vib")) {
    count = ++VibrationCount;
    cap = level.VibrationObstacleCount;
  } else if (chosen->compareTag("Coinpot")) {
    count = ++CollectableCount;
    cap = level.CollectableCount;
    engine().log().debug(std::to_string(CollectableCount) + " " + std::to_string(level.CollectableCount));
  } else {
    capped = false;
  }
  // Past its cap a kind is replaced, untested, by one of the first two entries.
  if (capped && count > cap) chosen = pick(2);
  if (!chosen) return;

  engine::SceneObject* copy = takeFromPool(*chosen);
  if (!copy) return;
  if (engine::SceneObject* at = SpawnPosition.get()) copy->transform().setPosition(at->transform().position());
  copy->setActive(true);
  // Records the template and not the pooled copy. After a replacement this overwrites the first
  // pick stored above.
  lastSpawnedObject.reset(chosen);
}

void GamePlayManager::CancelInstantiating() {
  // The comparison lets the count pass the budget by one: with TotalObjects 20, the stream goes on
  // at 20 and closes once fruitCount is 21.
  if (fruitCount <= CurrentLevelRecord().TotalObjects) return;
  cancelCall(&GamePlayManager::SpawnBeltObject);
  // Set before the template is checked, so tick stops calling this method and a missing CheckerBox
  // is logged once instead of every frame.
  Stopped = true;
  engine::SceneObject* original = CheckerBox.get();
  if (!original) {
    engine().log().write("GamePlayManager: CheckerBox is not set; the level cannot end");
    return;
  }
  engine::SceneObject& box = engine().world().instantiate(*original);
  if (engine::SceneObject* at = SpawnPosition.get()) box.transform().setPosition(at->transform().position());
}

// Stops the stream without setting Stopped or making the checker box. tick keeps checking the
// budget, so the box still appears if the count has already passed it.
void GamePlayManager::CancelInvokeR() { cancelCall(&GamePlayManager::SpawnBeltObject); }

void GamePlayManager::tick() {
  if (!Stopped) CancelInstantiating();
  engine::Animator* anim = PlayerAnim.get();
  if (!anim) return;
  if (gamestarted) {
    const engine::InputState& input = engine().input();
    if (input.pointerHeld && !isstunned) anim->SetBool("Hit", true);
    if (input.pointerReleasedThisFrame && !isstunned) anim->SetBool("Hit", false);
  }
  // Copied on every tick, even before play starts, so speed changes must go through AnimatorSpeed;
  // a value written straight to the animator is overwritten here.
  anim->speed = AnimatorSpeed;
}
