// The frame order, the component lifecycle, delayed calls and routines, over
// real scenes and the real frame loop.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/content.h"
#include "engine/recorder.h"
#include "engine/reflect_table.h"

namespace {

// Turns component hooks into lines of text and compares their order with what real frames should
// give. Probe is a component whose JSON fields choose what it schedules; its hooks, calls and
// routine steps go through trace(), which appends to the list gTrace points at. FrameOrderTest
// owns that list and sets gTrace for its own lifetime; while gTrace is null, lines are dropped. A
// test typically adds a scene, calls start(), steps frames and drains the list with take(), so a
// comparison covers only what happened since the last drain. Expected frame numbers assume frames
// of 1/60 s.
std::vector<std::string>* gTrace = nullptr;

// Lines read "object.what", for example "a.tick@1". Tests compare them whole or search for a part,
// so a change of format breaks the expectations.
void trace(const engine::Component& c, const std::string& what) {
  if (gTrace) gTrace->push_back(c.object().name() + "." + what);
}

// An interface a component may implement; Refs hold it like the component.
class Pingable {
 public:
  virtual ~Pingable() = default;
  virtual void ping() = 0;
};

// Records every hook it receives, and can schedule work from its hooks.
class Probe : public engine::Component, public Pingable {
  // Provides the declaration of describe(), whose body follows the class.
  SB_COMPONENT(Probe)
 public:
  float delay = -1;         // callLater("Ping", delay) in started() when >= 0
  float repeatEvery = -1;   // callRepeating("Ping", repeatEvery, repeatEvery) when > 0
  bool routine = false;     // runs Steps() from started()
  bool deactivateInCreated = false;
  // Activated by the first tick that finds it set and then cleared, so it happens once.
  engine::Ref<engine::SceneObject> activateInTick;

  void Ping() { trace(*this, "Ping@" + std::to_string(engine().time().frameCount)); }
  void ping() override { Ping(); }
  // Cancels by name, which reaches the repeating call as well as a delayed one.
  void StopPing() { cancelCall("Ping"); }
  void Pong() { trace(*this, "Pong@" + std::to_string(engine().time().frameCount)); }
  void Unlisted() { trace(*this, "Unlisted"); }  // not described: cannot be called later
  // A coroutine with two waits. step0 runs as soon as the routine is started, step1 in the next
  // frame, and step2 once 0.1 s of game time has passed after that.
  engine::Routine Steps() {
    trace(*this, "step0@" + std::to_string(engine().time().frameCount));
    co_await engine::nextFrame();
    trace(*this, "step1@" + std::to_string(engine().time().frameCount));
    co_await engine::seconds(0.1f);
    trace(*this, "step2@" + std::to_string(engine().time().frameCount));
  }
  engine::RoutineHandle handle;

 protected:
  void created() override {
    // Traced before the deactivation, so that "created" is the line left when the object switches
    // itself off.
    trace(*this, "created");
    if (deactivateInCreated) object().setActive(false);
  }
  void enabled() override { trace(*this, "enabled"); }
  void started() override {
    trace(*this, "started");
    // Zero is a valid delay, so the default of -1 means no call. The repeating call below needs an
    // interval above zero.
    if (delay >= 0) callLater("Ping", delay);
    if (repeatEvery > 0) callRepeating("Ping", repeatEvery, repeatEvery);
    if (routine) handle = startRoutine(Steps());
  }
  void tick() override {
    trace(*this, "tick@" + std::to_string(engine().time().frameCount));
    // The object is enabled inside this tick, in the middle of the frame, but its started() has to
    // wait for the next frame's start step.
    if (auto* o = activateInTick.get()) {
      o->setActive(true);
      activateInTick.reset();
    }
  }
  void physicsTick() override { trace(*this, "physics"); }
  void disabled() override { trace(*this, "disabled"); }
  void destroyed() override { trace(*this, "destroyed"); }
};

// The fields listed here can be set from scene JSON, and the methods can be called later, by name
// or by member pointer. Unlisted is left out on purpose, for the test of refused members.
void Probe::describe(engine::TypeBuilder<Probe>& t) {
  t.field("delay", &Probe::delay)
      .field("repeatEvery", &Probe::repeatEvery)
      .field("routine", &Probe::routine)
      .field("deactivateInCreated", &Probe::deactivateInCreated)
      .field("activateInTick", &Probe::activateInTick)
      .method("Ping", &Probe::Ping)
      .method("StopPing", &Probe::StopPing)
      .method("Pong", &Probe::Pong);
}
// Lets scene JSON use "Probe" as a component type.
SB_REGISTER_COMPONENT(Probe)

class FrameOrderTest : public testing_support::EngineTest {
 protected:
  FrameOrderTest() { gTrace = &trace_; }
  // This body runs before trace_ and the base fixture are destroyed. If the pointer stayed set, a
  // hook that runs while the base goes down would write to a dead list.
  ~FrameOrderTest() override { gTrace = nullptr; }
  // Returns the lines so far and leaves the list empty for the next comparison.
  std::vector<std::string> take() { return std::exchange(trace_, {}); }
  std::vector<std::string> trace_;
};

using Trace = std::vector<std::string>;

TEST_F(FrameOrderTest, SceneLoadCreatesEnablesThenStartsBeforeFirstTick) {
  addScene("s", R"({"objects":[
    {"id":"a","components":[{"type":"Probe"}],"children":[{"id":"a1","components":[{"type":"Probe"}]}]},
    {"id":"b","active":false,"components":[{"type":"Probe"}]},
    {"id":"c","components":[{"type":"Probe","enabled":false}]}]})");
  ASSERT_TRUE(start());
  // Created and enabled per component in hierarchy order; inactive objects wait;
  // a disabled component is still created.
  EXPECT_EQ(take(), (Trace{"a.created", "a.enabled", "a1.created", "a1.enabled", "c.created"}));
  step();
  // Frame 1: starts, then one physics step is not yet due (1/60 < 0.02), then ticks.
  EXPECT_EQ(take(), (Trace{"a.started", "a1.started", "a.tick@1", "a1.tick@1"}));
  // Two frames make 2/60 = 0.0333 s, enough for one physics step of 0.02 s, and that step comes
  // before the ticks.
  step();
  EXPECT_EQ(take(), (Trace{"a.physics", "a1.physics", "a.tick@2", "a1.tick@2"}));
}

TEST_F(FrameOrderTest, ActivationInTickStartsNextFrameAndDeactivationStopsHooks) {
  addScene("s", R"({"objects":[
    {"id":"a","components":[{"type":"Probe","activateInTick":"b"}]},
    {"id":"b","active":false,"components":[{"type":"Probe"}]}]})");
  ASSERT_TRUE(start());
  step(2);
  const Trace t = take();
  // b wakes inside a's tick of frame 1, starts in frame 2's start step, ticks from frame 2.
  const Trace want{"a.created", "a.enabled", "a.started", "a.tick@1",  "b.created", "b.enabled",
                   "b.started", "a.physics", "b.physics", "a.tick@2", "b.tick@2"};
  EXPECT_EQ(t, want);
  // Called between frames, so "disabled" arrives at once without a step. The object is only
  // switched off, and no "destroyed" follows.
  find("b")->setActive(false);
  EXPECT_EQ(take(), (Trace{"b.disabled"}));
  step();
  EXPECT_EQ(take(), (Trace{"a.physics", "a.tick@3"}));
}

TEST_F(FrameOrderTest, DeactivatingInCreatedSkipsEnable) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","deactivateInCreated":true}]}]})");
  ASSERT_TRUE(start());
  // The frame would bring "started" and "tick" if the object were still active; only "created" may
  // be in the list.
  step();
  EXPECT_EQ(take(), (Trace{"a.created"}));
}

TEST_F(FrameOrderTest, DelayedCallsFireAfterTicksInGameTime) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","delay":0.1}]}]})");
  ASSERT_TRUE(start());
  step();  // started at t = 1/60; due at 1/60 + 0.1 = frame 7
  take();
  // Frames 2 to 6, all before the due time of 7/60 s.
  step(5);
  for (const auto& s : take()) EXPECT_EQ(s.find("Ping"), std::string::npos) << s;
  step();
  const Trace t = take();  // frame 7 has no physics step (the accumulator holds 0.0167 s)
  EXPECT_EQ(t, (Trace{"a.tick@7", "a.Ping@7"}));  // after the frame's ticks
}

// Game time stands still while the scale is zero, but frames go on being counted, so the call
// comes 30 frames later than it otherwise would.
TEST_F(FrameOrderTest, TimeScaleZeroHoldsDelayedCallsAndRoutines) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","delay":0.05,"routine":true}]}]})");
  ASSERT_TRUE(start());
  step();
  take();
  // Frame 1 ended at 1/60 s with the call due at 1/60 + 0.05 = 4/60 s. The 30 frames that follow
  // add nothing to that clock.
  engine.time().timeScale = 0;
  step(30);
  for (const auto& s : take()) {
    EXPECT_EQ(s.find("Ping"), std::string::npos) << s;
    EXPECT_EQ(s.find("step2"), std::string::npos) << s;
  }
  engine.time().timeScale = 1;
  // Frames 32, 33 and 34 bring game time to 2/60, 3/60 and 4/60 s, so the call fires in frame 34.
  step(10);
  const Trace t = take();
  EXPECT_NE(std::find(t.begin(), t.end(), "a.Ping@34"), t.end());
}

TEST_F(FrameOrderTest, RepeatingCallsKeepTheirCadenceAndCancelByName) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","repeatEvery":0.05}]}]})");
  ASSERT_TRUE(start());
  step(1);
  take();
  // Started at 1/60 s with an interval of three frames, the call is due in frames 4, 7, 10 and 13,
  // which gives four pings in 0.2 s.
  stepSeconds(0.2f);
  int pings = 0;
  for (const auto& s : take()) pings += s.find("Ping") != std::string::npos;
  EXPECT_EQ(pings, 4);
  auto* probe = component<Probe>("a");
  // A repeating call stays pending after it has fired, until it is cancelled.
  EXPECT_TRUE(probe->isCallPending("Ping"));
  probe->StopPing();
  EXPECT_FALSE(probe->isCallPending("Ping"));
  stepSeconds(0.2f);
  for (const auto& s : take()) EXPECT_EQ(s.find("Ping"), std::string::npos);
}

TEST_F(FrameOrderTest, UnknownDelayedCallIsLoggedNotFatal) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe"}]}]})");
  ASSERT_TRUE(start());
  component<Probe>("a")->callLater("NoSuchMethod", 0.1f);
  // Ten frames outlast the delay of 0.1 s, so the message is in the log whether the name is
  // refused when scheduled or when due.
  step(10);
  EXPECT_NE(logText().find("no method \"NoSuchMethod\""), std::string::npos);
}

TEST_F(FrameOrderTest, CallsNamedByMemberShareTheQueueWithCallsNamedByName) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe"}]}]})");
  ASSERT_TRUE(start());
  step(1);
  take();
  auto* probe = component<Probe>("a");
  // Same due time: scheduling order decides, whichever way each was named.
  probe->callLater(&Probe::Pong, 0.05f);
  probe->callLater("Ping", 0.05f);
  probe->callLater(&Probe::Ping, 0.05f);
  // A call scheduled by member is found by member and by name alike.
  EXPECT_TRUE(probe->isCallPending(&Probe::Pong));
  EXPECT_TRUE(probe->isCallPending("Pong"));
  // Scheduled at 1/60 s and due 0.05 s later, all three calls fall in frame 4, the last of these
  // steps.
  step(3);
  Trace calls;
  // In "a.Ping@4" the capital P is at index 2; "a.physics" has a small p there and is passed over.
  for (const auto& line : take())
    if (line.find("P") == 2) calls.push_back(line);  // the calls, not the hooks
  EXPECT_EQ(calls, (Trace{"a.Pong@4", "a.Ping@4", "a.Ping@4"}));

  probe->callRepeating(&Probe::Ping, 0.05f, 0.05f);
  probe->callLater("Pong", 0.05f);
  probe->cancelCall(&Probe::Ping);  // by member, also what was scheduled by name
  EXPECT_FALSE(probe->isCallPending("Ping"));
  EXPECT_TRUE(probe->isCallPending(&Probe::Pong));
  probe->cancelCall("Pong");
  EXPECT_FALSE(probe->isCallPending(&Probe::Pong));

  // A member the class does not describe is refused like an unknown name.
  probe->callLater(&Probe::Unlisted, 0.f);
  // The refusal is immediate: nothing is queued, even before a frame has run.
  EXPECT_FALSE(probe->isCallPending(&Probe::Unlisted));
  step(10);
  for (const auto& line : take()) EXPECT_EQ(line.find("Unlisted"), std::string::npos) << line;
  // A member pointer carries no name, so the log describes it in words where the method name would
  // be.
  EXPECT_NE(logText().find("Probe: no method (a member it does not describe) to call later"), std::string::npos)
      << logText();
}

TEST_F(FrameOrderTest, RoutineRunsFirstStepAtOnceThenWaits) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","routine":true}]}]})");
  ASSERT_TRUE(start());
  take();
  // The step appears between "started" and the tick because startRoutine() runs the routine up to
  // its first wait before it returns.
  step();  // frame 1: started -> step0 at once
  Trace t = take();
  EXPECT_EQ(t, (Trace{"a.started", "a.step0@1", "a.tick@1"}));
  step();  // frame 2: next frame
  t = take();
  // The resumed step is the last line of the frame, so routines continue after the ticks.
  EXPECT_EQ(t.back(), "a.step1@2");
  step(5);  // 0.1 s after frame 2 is frame 8
  for (const auto& s : take()) EXPECT_EQ(s.find("step2"), std::string::npos) << s;
  step();
  t = take();
  EXPECT_EQ(t.back(), "a.step2@8");
}

TEST_F(FrameOrderTest, DeactivationStopsRoutinesButNotDelayedCalls) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","routine":true,"delay":0.2}]}]})");
  ASSERT_TRUE(start());
  step();
  // step0 already ran in frame 1, and the take() below drops it together with "disabled". The
  // delayed call is due in frame 13, well within the 0.5 s that follow, and must still fire on the
  // inactive object.
  find("a")->setActive(false);
  take();
  stepSeconds(0.5f);
  const Trace t = take();
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](auto& s) { return s.find("step") != std::string::npos; }), 0);
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](auto& s) { return s.find("Ping") != std::string::npos; }), 1);
}

TEST_F(FrameOrderTest, DestroyTakesEffectAtEndOfFrameAndKillsCalls) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe","delay":0.5}]},
                               {"id":"b","components":[{"type":"Probe"}]}]})");
  ASSERT_TRUE(start());
  step();
  engine::Ref<engine::SceneObject> a(find("a"));
  // A Ref to the interface must turn false together with the component behind it, just like a Ref
  // to the object.
  const engine::Ref<Pingable> asInterface(component<Probe>("a"));
  engine.world().destroy(*a);
  EXPECT_TRUE(a);  // still there until the end of the frame
  EXPECT_TRUE(asInterface);
  take();
  step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(asInterface);
  Trace t = take();
  // The marked object gets neither physics nor tick in its last frame; its closing hooks come
  // after b's tick.
  EXPECT_EQ(t, (Trace{"b.physics", "b.tick@2", "a.disabled", "a.destroyed"}));
  // Passes the due time of the 0.5 s call, which must have gone with its component.
  stepSeconds(1);
  t = take();
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](auto& s) { return s.find("Ping") != std::string::npos; }), 0);
}

// The destroy mark is what stops a tick: an object marked and then moved out
// of the tree that goes keeps its mark, and stays still after the others have
// left, however the world keeps count of marked objects.
TEST_F(FrameOrderTest, AMarkedObjectMovedOutOfTheTreeThatGoesStaysStill) {
  addScene("s", R"({"objects":[{"id":"a","components":[{"type":"Probe"}],
                                "children":[{"id":"a1","components":[{"type":"Probe"}]}]},
                               {"id":"b","components":[{"type":"Probe"}]}]})");
  ASSERT_TRUE(start());
  step();
  engine::SceneObject* child = find("a1");
  ASSERT_NE(child, nullptr);
  // Marks the whole tree, so a1 is marked too before it is moved.
  engine.world().destroy(*find("a"));
  engine.world().reparent(*child, nullptr, true);
  take();
  step();
  Trace t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a1.tick@2"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "b.tick@2"), 1);
  // It was no longer below a when a was removed, so it is still in the world, mark included.
  ASSERT_NE(find("a1"), nullptr);
  EXPECT_TRUE(find("a1")->isDestroyPending());
  // A second frame, now that a is gone, shows that the mark still holds back a1's tick.
  step();
  t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a1.tick@3"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "b.tick@3"), 1);
}

TEST_F(FrameOrderTest, SceneLoadTakesEffectNextFrameAndKeepsSurvivors) {
  addScene("one", R"({"objects":[{"id":"keep","components":[{"type":"Probe"}]},
                                 {"id":"gone","components":[{"type":"Probe","delay":5}]}]})");
  addScene("two", R"({"objects":[{"id":"fresh","components":[{"type":"Probe"}]}]})");
  ASSERT_TRUE(start());
  step();
  // Without this, "keep" would be destroyed with its scene, as "gone" is.
  engine.world().keepAcrossLoads(*find("keep"));
  engine.loadScene(1);
  take();
  step();  // load happens in step 2 of this frame
  const Trace t = take();
  // The old scene is torn down before the new one is created, and the new objects start and tick
  // in the same frame. "keep" gets no second "created" or "started".
  const Trace want{"gone.disabled", "gone.destroyed", "fresh.created", "fresh.enabled", "fresh.started",
                   "keep.physics",  "fresh.physics",  "keep.tick@2",   "fresh.tick@2"};
  EXPECT_EQ(t, want);
  EXPECT_EQ(engine.activeScene()->name, "two");
  EXPECT_EQ(find("gone"), nullptr);
  ASSERT_EQ(engine.recorder().ofKind("scene.load").size(), 1u);
}

TEST_F(FrameOrderTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  // The reference to "lid" points inside the template, so a copy must have it turned to the copy's
  // own child.
  addTemplate("crate", R"({"id":"crate","components":[{"type":"Probe","delay":1,"activateInTick":"lid"}],
                           "children":[{"id":"lid","active":false}]})");
  // The "template:" prefix makes the reference name a template instead of an object of the scene.
  addScene("s", R"({"objects":[{"id":"spawner","components":[{"type":"Probe","activateInTick":"template:crate"}]}]})");
  ASSERT_TRUE(start());
  engine::SceneObject* copy = engine.instantiateTemplate("crate");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "crate(Clone)");
  auto* p = copy->getComponent<Probe>();
  EXPECT_EQ(p->delay, 1.f);
  ASSERT_TRUE(p->activateInTick);
  EXPECT_EQ(p->activateInTick.get(), &copy->transform().child(0)->object());  // the copy's lid, not the template's
  // Making a copy must not wake the template itself.
  EXPECT_FALSE(engine.content().templateRoot("crate")->activeInHierarchy());
}

}  // namespace
