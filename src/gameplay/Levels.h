#pragma once
// The tuning record of one level, authored in LevelManager.Levels. Read it
// through LevelManager::LevelAt, never by indexing the list.
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/ref.h"
#include "engine/reflect_table.h"

struct Levels {
  // Templates that may appear on the belt. Entries 0 and 1 replace a pick
  // whose kind is over its cap, so they must be ordinary smashable items.
  std::vector<engine::Ref<engine::SceneObject>> Smashables;
  int TargetScore = 0;   // smashes that pass the level; the score stops here
  int Price = 0;         // coins for completing it
  int TotalObjects = 0;  // budget: the stream ends once more than this many were spawned
  float Max = 0;         // spawn interval bounds, seconds
  float Min = 0;
  const engine::Sprite* Unlocked = nullptr;  // reward that reaching this level unlocks
  std::string Name;                          // for the author only
  float ObjectSpeed = 0;                     // belt speed, units per second
  int ObstacleCount = 0;                     // caps per attempt on "Obs", "Coinpot" and "vib" picks
  int CollectableCount = 0;
  bool IsCrateAvailable = false;
  bool isBronzeAvailable = false;
  int VibrationObstacleCount = 0;
  bool isFlipCardGameAvailable = false;

  // A spawn interval of 0 or less never comes round again: the stream would
  // stop after its first item and the level would never end.
  static bool positiveInterval(float seconds, std::string& error) {
    if (seconds > 0) return true;
    std::ostringstream shown;
    shown << seconds;
    error = "a spawn interval must be more than 0 seconds, got " + shown.str();
    return false;
  }

  static void describe(engine::RecordBuilder<Levels>& r) {
    r.field("Smashables", &Levels::Smashables)
        .field("TargetScore", &Levels::TargetScore)
        .field("Price", &Levels::Price)
        .field("TotalObjects", &Levels::TotalObjects)
        .field("Max", &Levels::Max, positiveInterval)
        .field("Min", &Levels::Min, positiveInterval)
        .field("Unlocked", &Levels::Unlocked)
        .field("Name", &Levels::Name)
        .field("ObjectSpeed", &Levels::ObjectSpeed)
        .field("ObstacleCount", &Levels::ObstacleCount)
        .field("CollectableCount", &Levels::CollectableCount)
        .field("IsCrateAvailable", &Levels::IsCrateAvailable)
        .field("isBronzeAvailable", &Levels::isBronzeAvailable)
        .field("VibrationObstacleCount", &Levels::VibrationObstacleCount)
        .field("isFlipCardGameAvailable", &Levels::isFlipCardGameAvailable);
  }
};
