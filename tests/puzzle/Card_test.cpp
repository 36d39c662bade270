// [Puzzle] One card: taps that only sound, the two quarter turns, turns that
// overlap, the delayed report, the fade and the reset helpers.
#include <gtest/gtest.h>

#include "engine/internal/routine_runner.h"
#include "engine/recorder.h"
#include "puzzle/puzzle_fixture.h"

namespace {

using puzzle_testing::PuzzleTest;

// Watches single cards frame by frame, either through taps, which also send a report to the
// manager, or through direct calls to Flip, Inactive and Active, which isolate one routine. Frame
// counts assume steps of 1/60 s. Most tests wait until the opening is over, because its own turns
// would mix with the ones being measured.
class CardTest : public PuzzleTest {
 protected:
  // Degrees the card stands about its vertical axis, measured from face down.
  float angleFromBack(const Card& c) const {
    return engine::Quat::angle(c.transform().rotation(), engine::Quat::euler({0, 0, 0}));
  }
  // Returns the first card whose id is not in the list, or -1 when all are excluded.
  int firstOther(std::initializer_list<int> not_) const {
    for (Card* k : cards()) {
      bool taken = false;
      for (int n : not_) taken = taken || k->id == n;
      if (!taken) return k->id;
    }
    return -1;
  }
};

TEST_F(CardTest, TapsOnFaceUpTurningOrFadedCardsOrWithoutAGameOnlySound) {
  load();
  struct Expect {
    const char* id;
    int cardId;
    int waitingAfter;  // the manager's waiting card once every due report is in
    int cardLeftAfter;
  };
  // Each state is reached in turn in one game; each tap must sound and do nothing else.
  auto tapOnlySounds = [&](const Expect& e) {
    Card* c = card(e.cardId);
    const std::size_t sounds = tapSounds();
    const bool flipped = c->flipped, turning = c->turning;
    // Turns and delayed reports run as routines, so an unchanged count right after the tap shows
    // that neither was started.
    const std::size_t routines = engine.routines().liveCount();
    EXPECT_TRUE(tap(e.cardId)) << e.id;
    const auto shots = engine.recorder().ofKind("oneshot");
    ASSERT_EQ(shots.size(), sounds + 1) << e.id << ": every tap sounds";
    EXPECT_EQ(shots.back().fields["clip"], "pop") << e.id;
    EXPECT_EQ(c->flipped, flipped) << e.id;
    EXPECT_EQ(c->turning, turning) << e.id;
    EXPECT_EQ(engine.routines().liveCount(), routines) << e.id << ": the tap started a turn or a report";
    // Longer than the half-second report delay, so a report wrongly sent by this tap would have
    // arrived before the checks.
    stepSeconds(0.6f);
    EXPECT_EQ(manager->cardSelected, e.waitingAfter) << e.id << ": the tap was reported";
    EXPECT_EQ(manager->cardLeft, e.cardLeftAfter) << e.id;
  };

  runUntilDealt();
  tapOnlySounds({"face up in the opening", 0, -1, 8});

  stepSeconds(1.f);
  const auto [a, b] = pairWith(true);
  ASSERT_TRUE(tap(a));
  step();
  ASSERT_TRUE(card(a)->turning);
  // Only the first tap reports: a second report would pair the card with itself.
  tapOnlySounds({"turning", a, a, 8});
  ASSERT_TRUE(tap(b));
  stepSeconds(3.f);  // matched, then faded out
  ASSERT_EQ(manager->cardLeft, 6);
  ASSERT_EQ(card(a)->img->color.a, 0.f);
  tapOnlySounds({"faded", a, -1, 6});

  // Must not be one of the faded cards, or the fade rather than the stopped game could be what
  // blocks the tap.
  const int c = firstOther({a, b});
  // Clears only the flag instead of calling GiveUp, so that nothing else about the game changes.
  manager->gameStart = false;
  tapOnlySounds({"no game running", c, -1, 6});
  EXPECT_FALSE(card(c)->flipped);
}

TEST_F(CardTest, AFullTurnIsTwoQuartersWithThePictureSwappedEdgeOn) {
  load();
  runUntilFacesDown();
  Card* c = card(0);
  ASSERT_LT(angleFromBack(*c), 0.1f);
  c->Flip();
  EXPECT_TRUE(c->turning);
  int frames = 0;
  int swappedAt = -1;
  float angleAtSwap = 0;
  // The limit of 120 frames makes a turn that never ends fail the test instead of hanging it.
  while (c->turning && frames < 120) {
    step();
    ++frames;
    // flipped changes together with the picture, so the first frame that shows it set marks the
    // swap.
    if (swappedAt < 0 && c->flipped) {
      swappedAt = frames;
      angleAtSwap = angleFromBack(*c);
      EXPECT_EQ(c->img->sprite, manager->GetSprite(c->spriteID)) << "the face shows once edge-on";
    }
    if (swappedAt < 0) {
      EXPECT_EQ(c->img->sprite, manager->cardBack) << "frame " << frames;
    }
  }
  // Two quarters of 15 frames at 60 fps, each ending a frame after its last step.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 34);
  EXPECT_GE(swappedAt, 15);
  EXPECT_LE(swappedAt, 17);
  // A quarter turn of 90 degrees in 15 frames is 6 degrees a frame, so one step past edge-on is
  // 96. The tolerance allows about one frame either way.
  EXPECT_NEAR(angleAtSwap, 96.f, 6.5f) << "swap near the edge-on pose (the second quarter's first step is in)";
  EXPECT_TRUE(c->flipped);
  EXPECT_NEAR(angleFromBack(*c), 180.f, 0.05f) << "half a turn further";
  const engine::Quat settled = c->transform().rotation();
  step(5);
  EXPECT_EQ(c->transform().rotation(), settled) << "no routine still turns the card";
}

TEST_F(CardTest, AFlipDuringATurnRunsAlongsideAndEitherEndClearsTurning) {
  load();
  runUntilFacesDown();
  Card* c = card(1);
  c->Flip();
  // Ten frames at 6 degrees each bring the card to about 60 degrees, clearly in mid-turn.
  step(10);
  const float midTurn = angleFromBack(*c);
  ASSERT_GT(midTurn, 20.f);
  c->Flip();  // no check for the running turn
  // Starts at 10 to count from the first Flip. The first turn then ends at 30 to 34, while the
  // second, begun ten frames later, cannot end before about 40.
  int frames = 10;
  while (c->turning && frames < 120) {
    step();
    ++frames;
  }
  EXPECT_GE(frames, 30) << "turning cleared before the first turn ended";
  EXPECT_LE(frames, 34) << "the first turn's end must clear turning";
  // The second turn is still under way.
  const engine::Quat atClear = c->transform().rotation();
  step();
  EXPECT_GT(engine::Quat::angle(c->transform().rotation(), atClear), 0.5f) << "the second turn stopped with the first";
  // Enough frames for the second turn to finish, so the pose compared below is the final one.
  step(40);
  const engine::Quat settled = c->transform().rotation();
  step(3);
  EXPECT_EQ(c->transform().rotation(), settled);
  EXPECT_FALSE(c->turning);
}

TEST_F(CardTest, ReportArrivesHalfASecondAfterTheTapWithTheValuesThen) {
  load();
  runUntilFacesDown();
  Card* c = card(3);
  ASSERT_TRUE(tap(3));
  stepSeconds(0.45f);
  EXPECT_EQ(manager->cardSelected, -1) << "reported early";
  // The change has to fall between the tap and the report at 0.5 s. It shows that the report reads
  // spriteID when it is sent and not when the card is tapped.
  c->spriteID = 17;  // a value changed before the report is the one reported
  stepSeconds(0.1f);
  EXPECT_EQ(manager->cardSelected, 3);
  EXPECT_EQ(manager->spriteSelected, 17);
}

TEST_F(CardTest, FadeStartsFromTheCurrentColourAndEndsTransparent) {
  load();
  runUntilFacesDown();
  Card* c = card(2);
  c->Inactive();
  stepSeconds(1.25f);  // halfway in t
  // A linear fade would still be at 0.5 halfway. Since each step shrinks what the last one left,
  // alpha is almost gone here yet still above zero.
  EXPECT_LT(c->img->color.a, 0.01f) << "each step starts from the colour reached, so it runs ahead of linear";
  EXPECT_GT(c->img->color.a, 0.f);
  stepSeconds(1.3f);
  // All four channels reach zero, so the card darkens as well as becoming transparent.
  EXPECT_EQ(c->img->color, (engine::Color{0, 0, 0, 0}));
}

TEST_F(CardTest, FadeOnATransparentCardStaysTransparentAndEndsAfterTwoAndAHalfSeconds) {
  load();
  runUntilFacesDown();
  Card* c = card(4);
  // This is already the fade's final colour, so any change during the run would come from the
  // routine itself.
  c->img->color = {0, 0, 0, 0};
  const std::size_t before = engine.routines().liveCount();
  c->Inactive();
  ASSERT_EQ(engine.routines().liveCount(), before + 1);
  int frames = 0;
  while (engine.routines().liveCount() > before && frames < 400) {
    step();
    ++frames;
    ASSERT_EQ(c->img->color, (engine::Color{0, 0, 0, 0})) << "frame " << frames;
  }
  // 2.5 s at 60 frames a second is 150 frames, with a small margin for rounding. The fade runs its
  // full time even though the colour has nowhere to go.
  EXPECT_GE(frames, 149);
  EXPECT_LE(frames, 152);
}

TEST_F(CardTest, ActiveAfterAFadeMakesTheCardOpaqueWhite) {
  load();
  runUntilFacesDown();
  Card* c = card(5);
  c->Inactive();
  stepSeconds(3.f);
  ASSERT_EQ(c->img->color.a, 0.f);
  c->Active();
  EXPECT_EQ(c->img->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(CardTest, SettingNoPictureKeepsTheShownOneAndMarksTheFaceUp) {
  load();
  runUntilFacesDown();
  Card* c = card(6);
  const engine::Sprite* shown = c->img->sprite;
  ASSERT_EQ(shown, manager->cardBack);
  // GetSprite gives null for -1, so there is no picture to put in the image, but the card still
  // counts as face up.
  c->setSpriteID(-1);
  EXPECT_TRUE(c->flipped);
  EXPECT_EQ(c->img->sprite, shown);
  c->setSpriteID(2);
  EXPECT_EQ(c->img->sprite, manager->GetSprite(2));
  c->ResetRotation();
  // The reset pose is the face-up one, half a turn about the vertical axis, and not the zero
  // rotation.
  EXPECT_LT(engine::Quat::angle(c->transform().rotation(), engine::Quat::euler({0, 180, 0})), 0.1f);
}

TEST_F(CardTest, ACardWithoutAnImageTurnsWithoutDrawing) {
  load();
  runUntilFacesDown();
  Card* c = card(7);
  // From here on each routine and helper must cope with a missing image.
  c->img.reset();
  c->Flip();
  c->Inactive();
  // Outlasts both the half-second turn and the 2.5 s fade, which run side by side.
  stepSeconds(3.f);
  EXPECT_TRUE(c->flipped);
  // The turn must still reach its end and clear turning, or the card would ignore later taps.
  EXPECT_FALSE(c->turning);
  c->Active();
  c->setSpriteID(1);
  EXPECT_EQ(logText().find("error"), std::string::npos);
}

}  // namespace
