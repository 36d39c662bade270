// Forked workers: results come back in job order whatever the number of
// workers, each job starts from the parent's state (nothing one job changes
// reaches the next), a long result is not cut short, and a job whose
// process dies leaves no result while the others still come in. [App]
#include "app/worker_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

TEST(WorkerPoolTest, ResultsComeBackInJobOrderFromTheParentsState) {
  for (int workers : {1, 3, 8}) {
    SCOPED_TRACE(workers);
    int counter = 100;  // a job's change stays in its own process
    const auto results = app::runInWorkers(10, workers, [&](std::size_t i) {
      counter += static_cast<int>(i);
      return std::to_string(counter);
    });
    ASSERT_EQ(results.size(), 10u);
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], std::to_string(100 + i));
    EXPECT_EQ(counter, 100);
  }
}

TEST(WorkerPoolTest, ALongResultArrivesWhole) {
  const std::string big(1 << 20, 'x');  // far more than a pipe holds
  const auto results = app::runInWorkers(3, 2, [&](std::size_t) { return big; });
  for (const auto& r : results) EXPECT_EQ(r, big);
}

TEST(WorkerPoolTest, AJobWhoseProcessDiesLeavesNoResult) {
  const auto results = app::runInWorkers(4, 2, [](std::size_t i) -> std::string {
    if (i == 1) std::_Exit(3);
    if (i == 2) return "";
    return "ok";
  });
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0], "ok");
  EXPECT_FALSE(results[1]) << "died";
  EXPECT_FALSE(results[2]) << "wrote nothing";
  EXPECT_EQ(results[3], "ok");
}

}  // namespace
