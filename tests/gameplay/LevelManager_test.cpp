// The one lookup every level read goes through, and what it does past the
// authored list. [Gameplay][Levels]
#include "gameplay/LevelManager.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/content.h"
#include "state/GameManager.h"

namespace {

// Builds scenes holding a LevelManager with a chosen number of records and checks which record a
// level index resolves to. Each record's TargetScore equals its position in the list, so the score
// read back tells which record was picked. Most tests go through withRecords, which adds the scene
// and starts the engine; the table test instead loads one scene per case directly into the engine.
class LevelListTest : public testing_support::EngineTest {
 protected:
  // A list of `count` records whose TargetScore is their own index.
  LevelManager& withRecords(int count) {
    std::string records;
    for (int i = 0; i < count; ++i) records += (i ? "," : "") + std::string(R"({"TargetScore":)") + std::to_string(i) + "}";
    addScene("s", R"({"objects":[{"id":"levels","components":[{"type":"LevelManager","Levels":[)" + records + "]}]}]}");
    EXPECT_TRUE(start());
    return *component<LevelManager>("levels");
  }
};

TEST_F(LevelListTest, PastTheLastRecordPlayGoesRoundTheLastTen) {
  struct Case {
    int records, index, want;
  };
  // With n records, an index i at or past the end lands on max(0, n - 10) + (i - n) % min(n, 10).
  // For 45 records index 100 gives 35 + 55 % 10 = 40; for 5 records index 7 gives 0 + 2 % 5 = 2.
  const Case cases[] = {
      {45, 0, 0},   {45, 44, 44}, {45, 45, 35}, {45, 46, 36}, {45, 54, 44},
      {45, 55, 35}, {45, 100, 40}, {45, 1000000, 35 + (1000000 - 45) % 10},
      {5, 4, 4},    {5, 5, 0},    {5, 7, 2},    {1, 9, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a scene name of its own, so the load picks the list just built.
    const std::string name = "list" + std::to_string(n++);
    std::string records;
    for (int i = 0; i < c.records; ++i) records += (i ? "," : "") + std::string(R"({"TargetScore":)") + std::to_string(i) + "}";
    engine.content().addScene(engine::SceneDef{name, "", nlohmann::json::parse(
        R"({"objects":[{"id":"levels","components":[{"type":"LevelManager","Levels":[)" + records + "]}]}]}")});
    ASSERT_TRUE(engine.loadSceneNow(name));
    const LevelManager& lm = *component<LevelManager>("levels");
    EXPECT_EQ(lm.RecordIndexFor(c.index), c.want) << c.records << " records, level index " << c.index;
    EXPECT_EQ(lm.LevelAt(c.index).TargetScore, c.want) << c.records << " records, level index " << c.index;
  }
}

TEST_F(LevelListTest, TheCurrentRecordFollowsTheStoredLevelIndex) {
  LevelManager& lm = withRecords(12);
  GameManager::CurrentLevel(7);
  EXPECT_EQ(lm.CurrentRecord().TargetScore, 7);
  GameManager::CurrentLevel(13);  // the displayed number goes on to 14; the record comes from the tail
  // Index 13 is one past the end of 12 records, and the tail starts at record 2: 2 + (13 - 12) %
  // 10 = 3.
  EXPECT_EQ(lm.CurrentRecord().TargetScore, 3);
}

TEST_F(LevelListTest, AnEmptyListReadsAnEmptyRecordAndSaysSoOnce) {
  LevelManager& lm = withRecords(0);
  EXPECT_EQ(lm.LevelAt(0).TargetScore, 0);
  EXPECT_TRUE(lm.LevelAt(3).Smashables.empty());
  EXPECT_EQ(lm.RecordIndexFor(0), -1);
  const std::string log = logText();
  EXPECT_NE(log.find("no level records are authored"), std::string::npos) << log;
  // The first and last match are the same position only if the message occurs once, although three
  // lookups have met the empty list by now.
  EXPECT_EQ(log.find("no level records"), log.rfind("no level records")) << "reported once";
}

TEST_F(LevelListTest, ANegativeIndexReadsTheFirstRecordAndSaysSo) {
  LevelManager& lm = withRecords(3);
  EXPECT_EQ(lm.LevelAt(-2).TargetScore, 0);
  EXPECT_NE(logText().find("level index -2 is below 0"), std::string::npos) << logText();
}

}  // namespace
