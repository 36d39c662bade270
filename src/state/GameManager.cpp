/*
 * Puts the player's progress and settings behind static accessors, generated by three macros that
 * differ in how they treat the stored number: as it is, held within kMaxCounter, or as a switch
 * that starts out on. These accessors go through store(), so they need a running engine; score and
 * Stage are plain variables instead. The component adds wallet operations on top of TotalCoins.
 * Changing the balance does not touch the labels: UpdateAllCoinsUIText has to be called for that.
 */
#include "state/GameManager.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/reflect_table.h"

engine::Ref<GameManager> GameManager::Instance;

namespace {
int gScore = 0;
int gStage = 0;

engine::Prefs& store() {
  engine::Engine* e = engine::Engine::current();
  assert(e && "GameManager properties need a running Engine (was it created?)");
  return e->prefs();
}

int readInt(const char* key, int fallback = 0) { return store().getInt(key, fallback); }
void writeInt(const char* key, int v) { store().setInt(key, v); }
// Booleans are stored as 1 and 0; only a stored 1 reads as true.
bool readBool(const char* key, bool fallback) {
  // The fallback serves a missing key alone: an untouched "GameSound" reads as true, a stored 0 as
  // false, and so does a stored 2.
  if (!store().hasKey(key)) return fallback;
  return store().getInt(key, 0) == 1;
}
void writeBool(const char* key, bool v) { store().setInt(key, v ? 1 : 0); }
// 1,000,000,005 becomes 1,000,000,000. Two counters at the bound add up to 2,000,000,000, still
// below int's 2,147,483,647. Negative values are kept down to the same distance.
int clampCounter(int v) { return std::clamp(v, -GameManager::kMaxCounter, GameManager::kMaxCounter); }
}  // namespace

// No range is applied here, and a missing key reads as 0, so a fresh store starts with character 0
// and theme 0.
#define SB_INT_PROPERTY(Name, Key)                 \
  int GameManager::Name() { return readInt(Key); } \
  void GameManager::Name(int v) { writeInt(Key, v); }
// Counters (coins, the coin pot, fruit) are read and written within +-kMaxCounter, whatever the
// store holds: a counter plus any price or prize then fits an int, and sums saturate.
#define SB_COUNTER_PROPERTY(Name, Key)                           \
  int GameManager::Name() { return clampCounter(readInt(Key)); } \
  void GameManager::Name(int v) { writeInt(Key, clampCounter(v)); }
#define SB_BOOL_PROPERTY(Name, Key)                        \
  bool GameManager::Name() { return readBool(Key, true); } \
  void GameManager::Name(bool v) { writeBool(Key, v); }

SB_BOOL_PROPERTY(Sound, "GameSound")
SB_BOOL_PROPERTY(Vibration, "GameVibration")
SB_INT_PROPERTY(HighScore, "Player's HighScore")
SB_INT_PROPERTY(Bronze, "Bronze")
SB_INT_PROPERTY(CurrentLevel, "CurrentLevel")
SB_INT_PROPERTY(PowerUp, "PowerUp")
SB_INT_PROPERTY(CurrentMission, "CurrentMission")
SB_INT_PROPERTY(CurrentMission2, "CurrentMission2")
SB_INT_PROPERTY(CurrentMission3, "CurrentMission3")
SB_COUNTER_PROPERTY(CoinPot, "CoinPot")
SB_COUNTER_PROPERTY(Apple, "Apple")
SB_COUNTER_PROPERTY(Potato, "Potato")
SB_COUNTER_PROPERTY(Orange, "Orange")
SB_COUNTER_PROPERTY(EggPlant, "EggPlant")
SB_COUNTER_PROPERTY(Sqaush, "Sqaush")
SB_COUNTER_PROPERTY(Coconut, "Coconut")
SB_COUNTER_PROPERTY(TotalCoins, "Coins")
SB_INT_PROPERTY(CurrentPlayer, "Player")
SB_INT_PROPERTY(CurrentTheme, "Theme")

int GameManager::score() { return gScore; }
void GameManager::score(int v) { gScore = v; }
int GameManager::Stage() { return gStage; }
void GameManager::Stage(int v) { gStage = v; }

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
  t.field("allCoinsUIText", &GameManager::allCoinsUIText)
      .method("UseCoins", &GameManager::UseCoins)
      .method("HasEnoughCoins", &GameManager::HasEnoughCoins)
      .method("UpdateAllCoinsUIText", &GameManager::UpdateAllCoinsUIText);
}
SB_REGISTER_COMPONENT(GameManager)

void GameManager::created() { Instance.reset(this); }

// With a balance of 0 and an amount of -2,147,483,648 the difference is one more than an int can
// hold; as a long long it is exact and is then clamped to 1,000,000,000.
void GameManager::UseCoins(int amount) {
  // The amount comes from content or the driver: any int, so the difference is taken wide.
  TotalCoins(static_cast<int>(
      std::clamp<long long>(static_cast<long long>(TotalCoins()) - amount, -kMaxCounter, kMaxCounter)));
}

bool GameManager::HasEnoughCoins(int amount) { return TotalCoins() >= amount; }

void GameManager::UpdateAllCoinsUIText() {
  for (auto& label : allCoinsUIText)
    if (engine::Label* l = label.get()) l->text = std::to_string(TotalCoins());
}
