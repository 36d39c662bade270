// The store batch the claims, the chest and the shop write through: writes
// made by several properties inside one batch reach the file together, at
// the end, while reads inside the batch already see them.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_folder.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

class StoreBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = Prefs::open(dir / "prefs.db", [this](const std::string& l) { reports.push_back(l); });
    store->setInt("Coins", 10);
    store->setString("note", "kept");
  }
  void TearDown() override {
    store.reset();
    EXPECT_TRUE(reports.empty()) << reports.front();
  }
  // What another opening of the file sees: only what was committed.
  std::unique_ptr<Prefs> reopen() { return Prefs::open(dir / "prefs.db", [](const std::string&) {}); }

  testing_support::TempFolder dir{"smashbelt-store-batch"};
  std::vector<std::string> reports;
  std::unique_ptr<Prefs> store;
};

TEST_F(StoreBatchTest, WritesLandTogetherAtTheEndAndAreReadableMeanwhile) {
  {
    Prefs::Batch batch(*store);
    EXPECT_TRUE(store->setInt("Coins", store->getInt("Coins") + 5));
    EXPECT_TRUE(store->setInt("MissionClaim", 0));
    EXPECT_TRUE(store->deleteKey("note"));
    EXPECT_TRUE(store->setString("Coins2", "x"));
    EXPECT_TRUE(store->setInt("Coins2", 3));  // a later write to a key wins
    EXPECT_EQ(store->getInt("Coins"), 15);
    EXPECT_FALSE(store->hasKey("note"));
    EXPECT_EQ(store->getString("note", "gone"), "gone");
    EXPECT_EQ(store->getString("Coins2", "not a string"), "not a string");
    EXPECT_EQ(store->getInt("Coins2"), 3);
    EXPECT_EQ(store->ints().at("Coins"), 10) << "the store's own map waits for the file";
    auto other = reopen();
    EXPECT_EQ(other->getInt("Coins"), 10);
    EXPECT_FALSE(other->hasKey("MissionClaim"));
    EXPECT_TRUE(other->hasKey("note"));
  }
  auto other = reopen();
  EXPECT_EQ(other->getInt("Coins"), 15);
  EXPECT_EQ(other->getInt("MissionClaim", -1), 0);
  EXPECT_FALSE(other->hasKey("note"));
  EXPECT_EQ(other->getInt("Coins2"), 3);
  EXPECT_EQ(store->getInt("Coins"), 15);
}

TEST_F(StoreBatchTest, ABatchInsideABatchJoinsIt) {
  {
    Prefs::Batch outer(*store);
    store->setInt("a", 1);
    {
      Prefs::Batch inner(*store);
      store->setInt("b", 2);
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_FALSE(reopen()->hasKey("b")) << "the outermost batch commits";
    EXPECT_TRUE(outer.commit());
    EXPECT_TRUE(outer.commit()) << "a second commit has nothing left to write";
    store->setInt("c", 3);  // after the commit: a plain write
    EXPECT_TRUE(reopen()->hasKey("c"));
  }
  auto other = reopen();
  EXPECT_EQ(other->getInt("a"), 1);
  EXPECT_EQ(other->getInt("b"), 2);
}

TEST_F(StoreBatchTest, AnEmptyBatchWritesNothing) {
  { Prefs::Batch batch(*store); }
  EXPECT_EQ(reopen()->ints().size(), 1u);
}

}  // namespace
