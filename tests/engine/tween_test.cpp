// The tween layer over the real frame loop: ease curves, start-from-current
// after the delay, exact landing, completion once, ping-pong, cancel, dead
// targets, game time and start order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/ease.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace {

using engine::Ease;
using engine::Vec3;

// ---------------------------------------------------------------- curves

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  // Walks the enum by number, so its values must run from 0 without gaps; a curve added within the
  // count is tested without a change here.
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    const std::string name = engine::easeName(e);
    // Exact, not near: tweens have to land on their target to the bit. The exponential formula
    // alone gives 2^-10 at 0, so such a curve needs its ends treated apart.
    EXPECT_EQ(engine::evaluateEase(e, 0.f), 0.f) << name;
    EXPECT_EQ(engine::evaluateEase(e, 1.f), 1.f) << name;
    EXPECT_EQ(engine::evaluateEase(e, -3.f), 0.f) << name << " below 0";
    EXPECT_EQ(engine::evaluateEase(e, 7.f), 1.f) << name << " past 1";
    ASSERT_TRUE(engine::easeByName(name).has_value()) << name;
    EXPECT_EQ(*engine::easeByName(name), e) << name;
  }
  EXPECT_FALSE(engine::easeByName("EaseOutExpo").has_value()) << "names are case-sensitive";
  EXPECT_FALSE(engine::easeByName("").has_value());
}

TEST(TweenEase, KnownValues) {
  struct Case {
    const char* name;
    float t;
    float want;
  };
  // Worked from the formulas: easeOutQuart at 0.5 is 1 - 0.5^4 = 0.9375, easeInCirc at 0.6 is 1 -
  // sqrt(1 - 0.36) = 0.2, and easeInOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
  const Case cases[] = {
      {"linear", 0.3f, 0.3f},
      {"easeInQuad", 0.5f, 0.25f},
      {"easeOutQuad", 0.5f, 0.75f},
      {"easeInCubic", 0.5f, 0.125f},
      {"easeOutQuart", 0.5f, 0.9375f},
      {"easeInQuint", 0.5f, 0.03125f},
      {"easeInSine", 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
      {"easeOutExpo", 0.5f, 0.96875f},  // the coin flight: 1 - 2^-5
      {"easeInExpo", 0.5f, 0.03125f},
      {"easeInCirc", 0.6f, 0.2f},
      {"easeOutBounce", 1.f / 2.75f, 1.f},  // the first bounce touches the target
      {"easeInOutQuad", 0.25f, 0.125f},
      {"easeInOutCubic", 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    const auto e = engine::easeByName(c.name);
    ASSERT_TRUE(e.has_value()) << c.name;
    EXPECT_NEAR(engine::evaluateEase(*e, c.t), c.want, 1e-5f) << c.name << " at " << c.t;
  }
}

// Out is In mirrored, InOut is point-symmetric about (0.5, 0.5), and only
// back and elastic leave [0, 1]: a mistyped constant breaks one of these.
TEST(TweenEase, FamiliesAreMirrorsOfTheirInCurve) {
  const char* families[] = {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic", "Bounce"};
  for (const char* f : families) {
    const Ease in = *engine::easeByName(std::string("easeIn") + f);
    const Ease out = *engine::easeByName(std::string("easeOut") + f);
    const Ease inOut = *engine::easeByName(std::string("easeInOut") + f);
    const bool overshoots = std::string(f) == "Back" || std::string(f) == "Elastic";
    float lowest = 0, highest = 1;
    // Inner points only, 0.01 to 0.99; the ends are checked exactly elsewhere.
    for (int k = 1; k < 100; ++k) {
      const float t = static_cast<float>(k) / 100.f;
      EXPECT_NEAR(engine::evaluateEase(out, t), 1.f - engine::evaluateEase(in, 1.f - t), 1e-4f) << f << " t=" << t;
      EXPECT_NEAR(engine::evaluateEase(inOut, t), 1.f - engine::evaluateEase(inOut, 1.f - t), 1e-4f)
          << f << " t=" << t;
      // The range is gathered over the three curves of the family and starts as [0, 1], so it
      // widens only when one of them leaves it.
      for (Ease e : {in, out, inOut}) {
        lowest = std::min(lowest, engine::evaluateEase(e, t));
        highest = std::max(highest, engine::evaluateEase(e, t));
      }
    }
    // Works both ways: a Back or Elastic family that stays inside the range fails just as a Quad
    // family that leaves it.
    EXPECT_EQ(lowest < -1e-4f || highest > 1.f + 1e-4f, overshoots) << f << " range " << lowest << ".." << highest;
  }
}

// ---------------------------------------------------------------- tweens

class TweenTest : public testing_support::EngineTest {
 protected:
  // The child's world position is (11, 1, 0) against a local (1, 1, 0), so a tween that mixes up
  // the two spaces shows. A fatal failure here keeps gtest from running the test body.
  void SetUp() override {
    addScene("s", R"({"objects":[
      {"id":"a","position":[1,2,3]},
      {"id":"b"},
      {"id":"parent","position":[10,0,0],"children":[{"id":"child","position":[1,1,0]}]},
      {"id":"pic","components":[{"type":"Image","color":[0.5,0.5,0.5,0.2]}]}]})");
    ASSERT_TRUE(start());
  }

 public:
  // The property table below reaches these.
  using testing_support::EngineTest::find;
  engine::Tweens& tweens() { return engine::Tweens::of(engine); }
  // The name must be one from the scene above, since the pointer is dereferenced unchecked.
  engine::SceneObject& obj(const char* name) { return *find(name); }
  float plain = 0;  // the target of value tweens
};

// One animated property: how to start a tween of it and how to read and set it.
struct PropertyCase {
  // The landing test compares this text to treat "plain value" and "local rotation" apart, so a
  // renamed id has to change there too.
  const char* id;
  std::function<engine::TweenHandle(TweenTest&, const Vec3& to, float seconds)> start;
  std::function<Vec3(TweenTest&)> read;
  std::function<void(TweenTest&, const Vec3&)> set;  // null: the tween's start value is fixed
  // Without a setter, this must equal the start value given to the tween: 2 for the plain value.
  Vec3 moveFrom;  // set during the delay
  Vec3 to;
};

std::vector<PropertyCase> propertyCases() {
  // The accessors below capture this helper by value because the cases outlive the function; a
  // reference would dangle after the return.
  auto tf = [](TweenTest& f, const char* n) -> engine::Transform& { return f.find(n)->transform(); };
  return {
      {"local position", [](TweenTest& f, const Vec3& to, float s) { return f.tweens().moveLocal(*f.find("a"), to, s); },
       [=](TweenTest& f) { return tf(f, "a").localPosition(); },
       [=](TweenTest& f, const Vec3& v) { tf(f, "a").setLocalPosition(v); }, {4, 0, 0}, {8, -4, 2}},
      {"world position", [](TweenTest& f, const Vec3& to, float s) { return f.tweens().move(*f.find("child"), to, s); },
       [=](TweenTest& f) { return tf(f, "child").position(); },
       [=](TweenTest& f, const Vec3& v) { tf(f, "child").setPosition(v); }, {0, 0, 0}, {-10, 6, 0}},
      {"local rotation",
       [](TweenTest& f, const Vec3& to, float s) { return f.tweens().rotateLocal(*f.find("b"), to, s); },
       [=](TweenTest& f) { return tf(f, "b").localEulerAngles(); },
       [=](TweenTest& f, const Vec3& v) { tf(f, "b").setLocalEulerAngles(v); }, {0, 0, 30}, {0, 0, 90}},
      {"local scale", [](TweenTest& f, const Vec3& to, float s) { return f.tweens().scaleLocal(*f.find("a"), to, s); },
       [=](TweenTest& f) { return tf(f, "a").localScale(); },
       [=](TweenTest& f, const Vec3& v) { tf(f, "a").setLocalScale(v); }, {2, 2, 2}, {3, 1, 0.5f}},
      {"image alpha",
       [](TweenTest& f, const Vec3& to, float s) {
         // Single-number properties travel in x with y and z at 0, so the comparisons of whole
         // vectors still hold.
         return f.tweens().alpha(*f.find("pic")->getComponent<engine::Image>(), to.x, s);
       },
       [](TweenTest& f) { return Vec3{f.find("pic")->getComponent<engine::Image>()->color.a, 0, 0}; },
       [](TweenTest& f, const Vec3& v) { f.find("pic")->getComponent<engine::Image>()->color.a = v.x; },
       {0.6f, 0, 0}, {1, 0, 0}},
      {"plain value",
       [](TweenTest& f, const Vec3& to, float s) {
         // The owner b only ties the tween to an object; the values go to the fixture's plain.
         return f.tweens().value(*f.find("b"), 2.f, to.x, s, [&f](float v) { f.plain = v; });
       },
       [](TweenTest& f) { return Vec3{f.plain, 0, 0}; }, nullptr, {2, 0, 0}, {-6, 0, 0}},
  };
}

// The tolerance is for values read in the middle of a tween, where frame times have been added up.
// Landings are compared exactly instead.
void expectNear(const Vec3& got, const Vec3& want, const char* id, const char* when) {
  EXPECT_NEAR(got.x, want.x, 2e-3f) << id << " " << when;
  EXPECT_NEAR(got.y, want.y, 2e-3f) << id << " " << when;
  EXPECT_NEAR(got.z, want.z, 2e-3f) << id << " " << when;
}

TEST_F(TweenTest, StartsFromTheValueAfterItsDelayLandsExactlyAndCompletesOnce) {
  for (const PropertyCase& c : propertyCases()) {
    const Vec3 before = c.read(*this);
    int completions = 0;
    // 0.25 s delay, 0.5 s move: frames of 1/60 s.
    c.start(*this, c.to, 0.5f).delay(0.25f).onComplete([&] { ++completions; });
    // 0.1 s, still within the delay. A value tween must not have called its action yet, so plain
    // reads 0 and not the start value 2.
    step(6);
    expectNear(c.read(*this), c.id == std::string("plain value") ? Vec3{} : before, c.id, "during the delay");
    // Moving the property now tells when the start is read. Local position goes from (4, 0, 0) to
    // (8, -4, 2), so halfway is (6, -2, 1); a start taken at creation, (1, 2, 3), would give (4.5,
    // -1, 2.5).
    if (c.set) c.set(*this, c.moveFrom);
    step(24);  // 0.5 s: halfway through the move
    const Vec3 mid = c.moveFrom + (c.to - c.moveFrom) * 0.5f;
    expectNear(c.read(*this), mid, c.id, "halfway");
    // 44 frames so far. Delay and move take 0.75 s, which is 45 frames, so the next step is the
    // one that lands.
    step(14);  // one frame short of the end
    EXPECT_EQ(completions, 0) << c.id;
    step(1);
    // Angles read back from a quaternion carry rounding, so the landing is compared as a
    // quaternion.
    if (std::string(c.id) == "local rotation")
      EXPECT_EQ(find("b")->transform().localRotation(), engine::Quat::euler(c.to)) << c.id;
    else
      EXPECT_EQ(c.read(*this), c.to) << c.id << " at the end";
    EXPECT_EQ(completions, 1) << c.id;
    // Another second in which a finished tween must neither complete again nor stay in the list.
    step(60);
    EXPECT_EQ(completions, 1) << c.id << " completed again";
    EXPECT_EQ(tweens().count(), 0u) << c.id;
  }
}

TEST_F(TweenTest, CoinFlightShapeWaitsThenEasesOutExponentially) {
  // A world-position tween with easeOutExpo, 0.2 s delay and 1 s duration.
  engine::SceneObject& coin = obj("child");
  const Vec3 from = coin.transform().position();
  const Vec3 target{0, 100, 0};
  tweens().move(coin, target, 1.0f).ease(Ease::OutExpo).delay(0.2f);
  // 11 frames are 0.183 s.
  step(11);  // just short of 0.2 s: not yet moving
  EXPECT_EQ(coin.transform().position(), from);
  // 42 frames in all, 0.5 s into the move. From (11, 1, 0) the coin should be at about (0.344,
  // 96.906, 0).
  step(31);  // 0.7 s: half the move, 1 - 2^-5 of the way
  expectNear(coin.transform().position(), from + (target - from) * 0.96875f, "coin", "halfway");
  step(30);  // 1.2 s
  EXPECT_EQ(coin.transform().position(), target);
}

TEST_F(TweenTest, RotationTakesTheShorterWayRound) {
  struct Case {
    const char* id;
    float from, to;
    float halfway;  // the angle halfway through
  };
  const Case cases[] = {
      {"up through 0", -20, 20, 0},      // -20 reads back as 340
      {"down through 0", 20, -20, 0},
      {"up through 180", 170, -170, 180},
      {"down through 180", -170, 170, 180},
      {"plain", 10, 70, 40},
      {"to 270 the short way", 0, 270, 315},
  };
  engine::Transform& t = obj("b").transform();
  for (const Case& c : cases) {
    t.setLocalEulerAngles({0, 0, c.from});
    tweens().rotateLocal(obj("b"), {0, 0, c.to}, 0.4f);
    // 12 frames are 0.2 s, half of the 0.4 s turn.
    step(12);
    // Measured as the angle between rotations, since one rotation has several readings: -20 and
    // 340, or 180 and -180. For 0 to 270 the short way is 90 degrees backwards, so halfway is -45,
    // which is 315.
    EXPECT_NEAR(engine::Quat::angle(t.localRotation(), engine::Quat::euler({0, 0, c.halfway})), 0.f, 0.05f) << c.id;
    step(12);
    EXPECT_EQ(t.localRotation(), engine::Quat::euler({0, 0, c.to})) << c.id;
  }
}

TEST_F(TweenTest, PingPongSwingsForeverWithEachLegEasedFromItsOwnStart) {
  struct Case {
    const char* id;
    Ease ease;
    int frames;  // since the start; 0.1 s delay, 0.5 s legs
    float want;
  };
  // Take 0.1 s off for the delay: 21 frames leave 0.25 s, half a leg, and 51 leave 0.75 s, half of
  // the way back. Falling with InQuad has then covered 0.25 of its leg, giving 1 - 0.25 = 0.75;
  // running the rising curve backwards would give 0.25 instead.
  const Case cases[] = {
      {"linear rising", Ease::Linear, 21, 0.5f},  {"linear at the target", Ease::Linear, 36, 1.f},
      {"linear falling", Ease::Linear, 51, 0.5f}, {"linear back at start", Ease::Linear, 66, 0.f},
      {"linear rising again", Ease::Linear, 81, 0.5f}, {"quad rising", Ease::InQuad, 21, 0.25f},
      {"quad falling", Ease::InQuad, 51, 0.75f},
  };
  for (const Case& c : cases) {
    float v = -1;
    int completions = 0;
    engine::TweenHandle h = tweens().value(obj("a"), 0, 1, 0.5f, [&](float x) { v = x; });
    h.ease(c.ease).delay(0.1f).pingPong().onComplete([&] { ++completions; });
    step(c.frames);
    EXPECT_NEAR(v, c.want, 2e-3f) << c.id;
    // 10 s more, twenty further legs.
    step(600);
    EXPECT_EQ(completions, 0) << c.id << ": a ping-pong never completes";
    EXPECT_TRUE(h.isRunning()) << c.id;
    // Needed for more than the check: the actions hold references to this pass's v and
    // completions, and a ping-pong left running would write to them after they are gone.
    tweens().cancelAll(obj("a"));
    EXPECT_FALSE(h.isRunning()) << c.id;
  }
}

TEST_F(TweenTest, CancelAllStopsOnlyThatObjectWithoutCompletion) {
  struct Case {
    const char* id;
    bool fromCompletion;  // cancelled by another tween's completion action, inside the tween step
  };
  for (const Case& c : {Case{"from a test", false}, Case{"from a completion action", true}}) {
    obj("a").transform().setLocalPosition({0, 0, 0});
    obj("b").transform().setLocalPosition({0, 0, 0});
    int aDone = 0, bDone = 0;
    tweens().moveLocal(obj("a"), {10, 0, 0}, 1.f).onComplete([&] { ++aDone; });
    tweens().scaleLocal(obj("a"), {3, 3, 3}, 1.f).onComplete([&] { ++aDone; });
    // With 0.5 s this tween completes in the 30th frame, so the cancel comes from inside the tween
    // step while a's tweens are still in the list.
    tweens().moveLocal(obj("b"), {10, 0, 0}, c.fromCompletion ? 0.5f : 1.f).onComplete([&] {
      ++bDone;
      if (c.fromCompletion) tweens().cancelAll(obj("a"));
    });
    step(30);
    if (!c.fromCompletion) tweens().cancelAll(obj("a"));
    const Vec3 held = obj("a").transform().localPosition();
    // Shows that a was really under way; otherwise standing still afterwards would prove nothing.
    EXPECT_GT(held.x, 0.f) << c.id;
    EXPECT_FALSE(tweens().isTweening(obj("a"))) << c.id;
    // 90 frames in all, beyond the 1 s a's tweens would have needed and enough for b to land in
    // both cases.
    step(60);
    EXPECT_EQ(obj("a").transform().localPosition(), held) << c.id << ": a moved after its cancel";
    EXPECT_EQ(aDone, 0) << c.id;
    EXPECT_EQ(bDone, 1) << c.id;
    EXPECT_EQ(obj("b").transform().localPosition(), (Vec3{10, 0, 0})) << c.id;
    // A cancelled tween leaves its property where it was, here a scale partway to 3. Positions are
    // reset at the top of the loop, the scale is not.
    obj("a").transform().setLocalScale({1, 1, 1});
  }
}

TEST_F(TweenTest, TweensOfDestroyedObjectsVanish) {
  int done = 0;
  float seen = 0;
  tweens().moveLocal(obj("a"), {5, 5, 5}, 0.5f).onComplete([&] { ++done; });
  tweens().alpha(*obj("pic").getComponent<engine::Image>(), 1, 0.5f).onComplete([&] { ++done; });
  // Touches nothing of a itself, yet must end with a, the object it was started for.
  engine::TweenHandle v = tweens().value(obj("a"), 0, 1, 0.5f, [&](float x) { seen = x; });
  step(3);
  engine.world().destroy(obj("a"));
  engine.world().destroy(obj("pic"));
  step(1);
  // Taken after the frame that follows the destroy calls, so the check covers the frames after
  // that one.
  const float last = seen;
  step(60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(seen, last) << "an update action ran for a destroyed object";
  EXPECT_FALSE(v.isRunning());
  EXPECT_EQ(tweens().count(), 0u);
  v.ease(Ease::OutBack).delay(1).pingPong();  // a handle outliving its tween is harmless
}

TEST_F(TweenTest, GameTimeScaleHoldsTweens) {
  tweens().moveLocal(obj("b"), {6, 0, 0}, 0.5f);
  // 0.25 s, half of the move.
  step(15);
  engine.time().timeScale = 0;
  const Vec3 held = obj("b").transform().localPosition();
  step(120);
  EXPECT_EQ(obj("b").transform().localPosition(), held);
  engine.time().timeScale = 2;
  // At double speed a frame is worth 1/30 s, so the missing 0.25 s take 7.5 frames, rounded up to
  // 8. At normal speed 8 frames would give only 0.133 s and the move would fall short.
  step(8);  // 0.25 s of game time more (rounded to frames)
  EXPECT_EQ(obj("b").transform().localPosition(), (Vec3{6, 0, 0}));
}

TEST_F(TweenTest, RunInStartOrderAndTweensMadeInTheStepWaitForTheNextFrame) {
  std::vector<std::string> order;
  tweens().value(obj("a"), 0, 1, 1, [&](float) { order.push_back("first"); });
  tweens().value(obj("b"), 0, 1, 1, [&](float) { order.push_back("second"); });
  step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));

  // A zero-length tween that restarts itself from its completion advances one
  // leg per frame instead of spinning inside one step.
  tweens().cancelAll(obj("a"));
  int legs = 0;
  // The lambda calls itself through a reference to this variable, so the variable must live as
  // long as a tween that may still complete.
  std::function<void()> again = [&] { tweens().value(obj("a"), 0, 1, 0, [](float) {}).onComplete([&] {
                                        ++legs;
                                        again();
                                      }); };
  again();
  step(10);
  // One leg for each of the ten steps. If a tween made in a completion ran in the same step, each
  // would start the next there and the step would never end.
  EXPECT_EQ(legs, 10);
}

TEST_F(TweenTest, ChainedTweenStartsWhereThePreviousEnded) {
  // The second tween is queued before the first lands, with a delay equal to
  // the first's duration: it must read the landed value, not the one at its creation.
  engine::SceneObject& a = obj("a");
  a.transform().setLocalPosition({0, 0, 0});
  // Both tweens reach 0.5 s in the same frame. The first was started earlier and so runs earlier,
  // which puts it at (10, 0, 0) before the second reads its start.
  tweens().moveLocal(a, {10, 0, 0}, 0.5f);
  tweens().moveLocal(a, {10, 20, 0}, 0.5f).delay(0.5f);
  // A start read at creation would put the second tween at (5, 10, 0) here, not at (10, 10, 0).
  step(45);  // 0.75 s: halfway through the second
  expectNear(a.transform().localPosition(), {10, 10, 0}, "chain", "halfway through the second");
  step(15);
  EXPECT_EQ(a.transform().localPosition(), (Vec3{10, 20, 0}));
}

}  // namespace
