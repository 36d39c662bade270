/*
 * Maps a level index to an authored record. RecordIndexFor does the arithmetic, and LevelAt adds
 * the log reports and the empty fallback.
 */
#include "gameplay/LevelManager.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "state/GameManager.h"

void LevelManager::describe(engine::TypeBuilder<LevelManager>& t) {
  t.field("Levels", &LevelManager::Levels)
      .method("RecordIndexFor", &LevelManager::RecordIndexFor);
}
SB_REGISTER_COMPONENT(LevelManager)

int LevelManager::RecordIndexFor(int index) const {
  const int count = static_cast<int>(Levels.size());
  if (count == 0) return -1;
  if (index < 0) return 0;
  if (index < count) return index;
  const int tail = count < kReplayTail ? count : kReplayTail;
  // With 25 records the tail is 10: index 25 gives 15, 34 gives 24, and 35 gives 15 again. With 4
  // records the tail is 4, so index 5 gives 1.
  return count - tail + (index - count) % tail;
}

const Levels& LevelManager::LevelAt(int index) const {
  // The leading :: is needed because the member Levels hides the record type here.
  static const ::Levels kNoRecord;
  const int record = RecordIndexFor(index);
  if (record < 0) {
    if (!reportedEmpty_) engine().log().write("LevelManager on \"" + object().name() + "\": no level records are authored");
    reportedEmpty_ = true;
    return kNoRecord;
  }
  if (index < 0 && !reportedNegative_) {
    engine().log().write("LevelManager: level index " + std::to_string(index) + " is below 0; playing record 0");
    reportedNegative_ = true;
  }
  return Levels[static_cast<std::size_t>(record)];
}

const Levels& LevelManager::CurrentRecord() const { return LevelAt(GameManager::CurrentLevel()); }
