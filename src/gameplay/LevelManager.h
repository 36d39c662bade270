#pragma once
// Holds the authored level records. Every read of them goes through LevelAt,
// which never falls off the list: past the last record, play continues
// through the last kReplayTail records in turn (the level index and the
// number shown keep rising), so a player who finishes the list keeps playing.
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "gameplay/Levels.h"

using LevelList = std::vector<Levels>;

class LevelManager : public engine::Component {
  SB_COMPONENT(LevelManager)
 public:
  static constexpr int kReplayTail = 10;

  LevelList Levels;

  // The record that plays level index `index` (GameManager::CurrentLevel).
  // A negative index reads record 0; an empty list reads an empty record.
  // Both are reported once in the log.
  const ::Levels& LevelAt(int index) const;
  // The record at GameManager::CurrentLevel().
  const ::Levels& CurrentRecord() const;
  // Which authored record LevelAt(index) returns; -1 for an empty list.
  int RecordIndexFor(int index) const;

 private:
  mutable bool reportedEmpty_ = false;
  mutable bool reportedNegative_ = false;
};
