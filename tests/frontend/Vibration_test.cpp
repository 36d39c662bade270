// The static vibration class reaches the running engine's vibrator service,
// and a later engine's once the first is gone.
#include "frontend/Vibration.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/recorder.h"

namespace {

std::vector<std::string> kinds(engine::Engine& e) {
  std::vector<std::string> k;
  for (const auto& ev : e.recorder().events()) k.push_back(ev.kind);
  return k;
}

TEST(Vibration, CallsReachTheServiceOfTheRunningEngine) {
  auto first = std::make_unique<engine::Engine>();
  first->log().setEcho(false);
  EXPECT_TRUE(Vibration::HasVibrator());
  Vibration::Vibrate();
  Vibration::Vibrate(120);
  Vibration::Vibrate({0, 100, 50, 100}, -1);
  Vibration::Vibrate({0, 100}, 5);  // refused by the service
  Vibration::Cancel();
  EXPECT_EQ(kinds(*first), (std::vector<std::string>{"vibrator.vibrate", "vibrator.vibrate", "vibrator.pattern",
                                                      "vibrator.pattern", "vibrator.cancel"}));
  EXPECT_EQ(first->recorder().events()[1].fields["milliseconds"], 120);
  EXPECT_EQ(first->log().lines().size(), 1u);
  first.reset();

  engine::Engine second;
  second.log().setEcho(false);
  Vibration::Vibrate(30);
  EXPECT_EQ(kinds(second), std::vector<std::string>{"vibrator.vibrate"});
}

}  // namespace
