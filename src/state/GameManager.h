#pragma once
// The player's persistent state: static properties over the preference
// store, one key each, read on every access and written on every
// assignment (no cache, no save step). Getter and setter share the
// property's name: `GameManager::TotalCoins()` / `GameManager::TotalCoins(5)`.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/ui.h"

class GameManager : public engine::Component {
  SB_COMPONENT(GameManager)
 public:
  static engine::Ref<GameManager> Instance;
  // The bound of every counter (coins, coin pot, fruit), far from int's limits.
  static constexpr int kMaxCounter = 1'000'000'000;

  // Process-lifetime values, not stored.
  static int score();
  static void score(int v);
  static int Stage();
  static void Stage(int v);

  static bool Sound();
  static void Sound(bool v);
  static bool Vibration();
  static void Vibration(bool v);
  static int HighScore();
  static void HighScore(int v);
  static int Bronze();
  static void Bronze(int v);
  static int CurrentLevel();
  static void CurrentLevel(int v);
  static int PowerUp();
  static void PowerUp(int v);
  static int CurrentMission();
  static void CurrentMission(int v);
  static int CurrentMission2();
  static void CurrentMission2(int v);
  static int CurrentMission3();
  static void CurrentMission3(int v);
  static int CoinPot();
  static void CoinPot(int v);
  static int Apple();
  static void Apple(int v);
  static int Potato();
  static void Potato(int v);
  static int Orange();
  static void Orange(int v);
  static int EggPlant();
  static void EggPlant(int v);
  static int Sqaush();
  static void Sqaush(int v);
  static int Coconut();
  static void Coconut(int v);
  static int TotalCoins();
  static void TotalCoins(int v);
  static int CurrentPlayer();
  static void CurrentPlayer(int v);
  static int CurrentTheme();
  static void CurrentTheme(int v);

  // Wallet. UseCoins does not test the balance; callers ask HasEnoughCoins first.
  void UseCoins(int amount);
  bool HasEnoughCoins(int amount);
  void UpdateAllCoinsUIText();

  std::vector<engine::Ref<engine::Label>> allCoinsUIText;

 protected:
  void created() override;
};
