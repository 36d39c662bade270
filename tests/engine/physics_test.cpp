// The physics step of the x–y plane: contacts and their reports, the
// colliders' life in the world, and the bodies' motion. [Physics]
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/engine_fixture.h"
#include "engine/content.h"
#include "engine/internal/physics_world.h"
#include "engine/reflect_table.h"

namespace {

// Probes are created from scene JSON and hold no link to the fixture, so they reach its list
// through this pointer. It is null when no PhysicsTest is alive, which is why each hook checks it
// before writing.
std::vector<std::string>* gHeard = nullptr;

// Records every contact its object hears, and can act on it.
class ContactProbe : public engine::Component {
  SB_COMPONENT(ContactProbe)
 public:
  bool switchOtherOff = false;  // disables the other side's collider when touched
  std::string label;            // tells two probes on one object apart in the trace

  int triggers = 0;
  int collisions = 0;
  engine::Vec3 lastNormal;
  engine::Vec3 lastRelativeVelocity;

 protected:
  // Hook lines have the form "gate#2.physicsTick", with no spaces around the verb, so contacts()
  // can tell them from contact lines such as "gate#2 trigger ball".
  void physicsTick() override {
    if (gHeard) gHeard->push_back(object().name() + label + ".physicsTick");
  }
  void tick() override {
    if (gHeard) gHeard->push_back(object().name() + label + ".tick");
  }
  // The count and the trace line come before the switch-off, so this probe's own report is
  // recorded even when it takes the other collider out of the world.
  void triggerEntered(engine::Collider& other) override {
    ++triggers;
    if (gHeard) gHeard->push_back(object().name() + label + " trigger " + other.object().name());
    if (switchOtherOff) other.setEnabled(false);
  }
  // The normal and velocity are copied out because the tests read them after the step, when the
  // report itself is over. Both are from this object's side, so the two probes of one contact hold
  // opposite normals.
  void collisionEntered(engine::Collision& c) override {
    ++collisions;
    lastNormal = c.normal;
    lastRelativeVelocity = c.relativeVelocity;
    if (gHeard) gHeard->push_back(object().name() + label + " collision " + c.gameObject().name());
  }
};

// Makes these two fields settable from scene JSON, as in "label":"#2" or "switchOtherOff":true.
// The counters and last values are left out, being results and not settings.
void ContactProbe::describe(engine::TypeBuilder<ContactProbe>& t) {
  t.field("switchOtherOff", &ContactProbe::switchOtherOff).field("label", &ContactProbe::label);
}
SB_REGISTER_COMPONENT(ContactProbe)

using Lines = std::vector<std::string>;

class PhysicsTest : public testing_support::EngineTest {
 protected:
  PhysicsTest() { gHeard = &heard_; }
  // Members of this class are destroyed before the base class part, so heard_ goes first. Clearing
  // the pointer here keeps a hook that runs during the base's teardown from writing to a dead
  // list.
  ~PhysicsTest() override { gHeard = nullptr; }

  // Contact lines heard since the last call (the hook trace left out).
  Lines contacts() {
    Lines out;
    // The exchange empties heard_, so each call returns just the lines since the last one. Hook
    // lines are discarded with it and can't be fetched by a later trace().
    for (auto& s : std::exchange(heard_, {}))
      if (s.find(" trigger ") != std::string::npos || s.find(" collision ") != std::string::npos) out.push_back(s);
    return out;
  }
  // Hands over hook and contact lines together in the order they were heard, which the ordering
  // test needs, and leaves the list empty.
  Lines trace() { return std::exchange(heard_, {}); }
  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(engine); }
  ContactProbe* probe(const std::string& name) { return component<ContactProbe>(name); }
  // Loads a one-off scene (many cases per test); the previous one goes.
  void load(const std::string& objectsJson) {
    // The counter gives each scene its own name ("case1", "case2" and so on), so loading many in
    // one test can't clash over a name.
    const std::string name = "case" + std::to_string(++cases_);
    // The caller passes bare objects separated by commas; the list and its enclosing object are
    // added here.
    engine.content().addScene(engine::SceneDef{name, "", nlohmann::json::parse(R"({"objects":[)" + objectsJson + "]}")});
    // A failed ASSERT returns from load() alone, so the calling test goes on after it.
    ASSERT_TRUE(engine.loadSceneNow(name));
    // Drops whatever the probes heard while the scene was being loaded, so that each case starts
    // with an empty list.
    heard_.clear();
  }

  // A ball at x = 3 and a still trigger gate at the origin carrying two probes.
  void ballAndGate() {
    addScene("s", R"({"objects":[
      {"id":"ball","position":[3,0,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5},{"type":"ContactProbe"}]},
      {"id":"gate","components":[{"type":"BoxCollider","size":[1,2,1],"isTrigger":true},{"type":"ContactProbe"},{"type":"ContactProbe","label":"#2"}]}]})");
    ASSERT_TRUE(start());
  }

  Lines heard_;
  int cases_ = 0;
};

TEST_F(PhysicsTest, TriggerEnterReachesEveryComponentOfBothObjectsOncePerTouch) {
  ballAndGate();
  auto* rb = find("ball")->getComponent<engine::Rigidbody>();
  rb->setVelocity({-3, 0, 0});
  stepSeconds(0.5f);  // the ball's edge goes 2.5 -> 1.0; the gate's is at 0.5
  EXPECT_TRUE(contacts().empty());
  // Brings the ball's centre from 1.5 to about 0, well inside the gate.
  stepSeconds(0.5f);
  EXPECT_EQ(contacts(), (Lines{"ball trigger gate", "gate trigger ball", "gate#2 trigger ball"}));
  // The centre is now near -0.6 and the ball's right edge near -0.1, still past the gate's left
  // face at -0.5.
  stepSeconds(0.2f);  // still inside: no second report
  EXPECT_TRUE(contacts().empty());
  stepSeconds(1.0f);  // out on the other side
  // The ball is near x = -3.6 here; one second at 3 units per second brings it back to about -0.6,
  // where it overlaps the gate again.
  rb->setVelocity({3, 0, 0});
  stepSeconds(1.0f);
  EXPECT_EQ(contacts().size(), 3u) << "a new touch after leaving is a new enter";
}

TEST_F(PhysicsTest, ContactsAreToldAfterThePhysicsTicksAndBeforeTheFrameTicks) {
  ballAndGate();
  find("ball")->transform().setPosition({0.2f, 0, 0});
  step(1);  // 1/60 s: no physics step yet
  // Throws away the first frame's lines. Otherwise the search for "ball.tick" would find that
  // frame's tick, which comes before the contact.
  trace();
  step(1);  // the first 0.02 s step
  const Lines t = trace();
  // Gives the index of the first matching line, or the size of the list when there is none.
  const auto at = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
  // Checks that the contact line exists at all. Were it missing, its index would be the list's
  // size and the next comparison would pass without proving anything.
  ASSERT_LT(at("ball trigger gate"), static_cast<long>(t.size()));
  EXPECT_LT(at("gate#2.physicsTick"), at("ball trigger gate"));
  EXPECT_LT(at("gate#2 trigger ball"), at("ball.tick"));
}

// Both objects sit at the origin and overlap, and both are triggers, so the missing Rigidbody is
// the one thing that keeps them from meeting.
TEST_F(PhysicsTest, CollidersWithoutABodyNeverMeet) {
  load(R"({"id":"a","components":[{"type":"SphereCollider","isTrigger":true},{"type":"ContactProbe"}]},
          {"id":"b","components":[{"type":"BoxCollider","isTrigger":true},{"type":"ContactProbe"}]})");
  step(10);
  EXPECT_TRUE(contacts().empty());
  EXPECT_EQ(physics().touchingCount(), 0u);
}

TEST_F(PhysicsTest, LeavingTheWorldWhileOverlappingAndComingBackIsANewEnter) {
  struct Case {
    const char* id;
    // Called with false to take the ball out of the physics world and with true to bring it back,
    // so that both ways of leaving run through the same checks.
    std::function<void(engine::SceneObject& ball, bool on)> toggle;
  };
  const Case cases[] = {
      {"collider disabled", [](engine::SceneObject& b, bool on) { b.getComponent<engine::SphereCollider>()->setEnabled(on); }},
      {"object deactivated", [](engine::SceneObject& b, bool on) { b.setActive(on); }},
  };
  for (const Case& c : cases) {
    load(R"({"id":"ball","components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5},{"type":"ContactProbe"}]},
            {"id":"gate","components":[{"type":"BoxCollider","isTrigger":true},{"type":"ContactProbe"}]})");
    step(3);
    EXPECT_EQ(contacts().size(), 2u) << c.id;
    engine::SceneObject& ball = *find("ball");
    // The ball has no velocity and stays inside the gate throughout, so a later enter can come
    // only from leaving the world and returning, not from motion.
    c.toggle(ball, false);
    step(3);
    EXPECT_TRUE(contacts().empty()) << c.id;
    EXPECT_EQ(physics().touchingCount(), 0u) << c.id << ": out of the world, no contact is kept";
    c.toggle(ball, true);
    step(3);
    Lines heard = contacts();
    // Sorting keeps the check independent of which side is told first after the return.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"ball trigger gate", "gate trigger ball"})) << c.id;
  }
}

TEST_F(PhysicsTest, ReactivatedBodyComesBackWhereItsTransformNowIs) {
  ballAndGate();
  engine::SceneObject& ball = *find("ball");
  ball.setActive(false);
  ball.transform().setPosition({0.3f, 0.2f, 0});  // moved while out of the world
  step(3);
  EXPECT_TRUE(contacts().empty());
  // The old place at x = 3 is clear of the gate and the new one is inside it, so contact lines
  // appear only if the body takes up its transform's present position.
  ball.setActive(true);
  step(3);
  EXPECT_EQ(contacts().size(), 3u);
}

TEST_F(PhysicsTest, CodeThatMovesATransformTeleportsTheBody) {
  ballAndGate();
  engine::SceneObject& ball = *find("ball");
  ball.getComponent<engine::Rigidbody>()->setVelocity({-1, 0, 0});
  // Lets the body move by itself for a tenth of a second first, so the teleport has to override a
  // position the physics has already been updating.
  step(6);
  ball.transform().setPosition({0, 0, 5});  // z is depth only: still the gate's plane
  step(2);
  EXPECT_EQ(contacts().size(), 3u);
  EXPECT_EQ(ball.transform().position().z, 5.f) << "z is never integrated";
  EXPECT_LT(ball.transform().position().x, 0.f) << "the body moves on from where it was put";
}

TEST_F(PhysicsTest, BodiesMoveByVelocityDragAndGravity) {
  struct Case {
    const char* id;
    const char* body;
    engine::Vec3 velocity;
    engine::Vec3 after50Steps;
  };
  // Each step divides the velocity by 1.04, and fifty steps leave about 0.14 of it, so -3 ends
  // near -0.42. The gravity case follows from the same span: 50 steps of 0.02 s are one second,
  // hence -9.81.
  const float keep = std::pow(1.f / (1.f + 0.02f * 2.f), 50.f);  // drag 2 over 50 steps of 0.02 s
  const Case cases[] = {
      {"free", R"({"type":"Rigidbody"})", {-3, 0, 0}, {-3, 0, 0}},
      {"drag", R"({"type":"Rigidbody","drag":2})", {-3, 0, 0}, {-3 * keep, 0, 0}},
      {"gravity off unless asked", R"({"type":"Rigidbody"})", {0, 0, 0}, {0, 0, 0}},
      {"gravity", R"({"type":"Rigidbody","useGravity":true})", {0, 0, 0}, {0, -9.81f, 0}},
      {"kinematic ignores drag and gravity", R"({"type":"Rigidbody","isKinematic":true,"drag":5,"useGravity":true})",
       {1, 1, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    load(R"({"id":"b","components":[)" + std::string(c.body) + "]}");
    auto* rb = find("b")->getComponent<engine::Rigidbody>();
    rb->setVelocity(c.velocity);
    // Stepping the physics directly gives exactly 50 steps, without the frame clock deciding how
    // many fit.
    for (int i = 0; i < 50; ++i) physics().fixedStep(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.after50Steps.x, 1e-3f) << c.id;
    EXPECT_NEAR(rb->velocity().y, c.after50Steps.y, 1e-3f) << c.id;
  }
  // The cases above check velocity alone; this fresh scene starts at the origin to check the
  // distance covered as well.
  load(R"({"id":"b","components":[{"type":"Rigidbody"}]})");
  find("b")->getComponent<engine::Rigidbody>()->setVelocity({-3, 0, 0});
  for (int i = 0; i < 50; ++i) physics().fixedStep(0.02f);
  EXPECT_NEAR(find("b")->transform().position().x, -3.f, 1e-4f) << "one second at 3 units per second";
}

TEST_F(PhysicsTest, BodyUnderATurnedScaledParentMovesInWorldSpace) {
  // If the velocity were applied in the parent's space, the quarter turn and the scale of 2 would
  // shift the body two units along y. In world space it goes from (5, 1) to (4, 1).
  load(R"({"id":"holder","position":[5,1,0],"rotation":[0,0,90],"scale":[2,2,2],
           "children":[{"id":"b","components":[{"type":"Rigidbody"}]}]})");
  find("b")->getComponent<engine::Rigidbody>()->setVelocity({-1, 0, 0});
  for (int i = 0; i < 50; ++i) physics().fixedStep(0.02f);
  const engine::Vec3 p = find("b")->transform().position();
  EXPECT_NEAR(p.x, 4.f, 1e-4f);
  EXPECT_NEAR(p.y, 1.f, 1e-4f);
}

TEST_F(PhysicsTest, SolidBodiesCollideAndArePushedOut) {
  load(R"({"id":"ball","position":[2,0,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5},{"type":"ContactProbe"}]},
          {"id":"wall","components":[{"type":"BoxCollider","size":[1,4,1]},{"type":"ContactProbe"}]})");
  auto* rb = find("ball")->getComponent<engine::Rigidbody>();
  rb->setVelocity({-4, 0, 0});
  // The half width of the wall and the ball's radius add up to 1, so the ball touches after about
  // 0.25 s and presses on for the rest of the second. The single line per side below shows that a
  // lasting contact is reported once.
  stepSeconds(1.0f);
  EXPECT_EQ(contacts(), (Lines{"ball collision wall", "wall collision ball"}));
  EXPECT_EQ(probe("ball")->triggers, 0);
  EXPECT_NEAR(probe("ball")->lastNormal.x, -1.f, 1e-4f) << "from the ball towards the wall";
  EXPECT_NEAR(probe("wall")->lastNormal.x, 1.f, 1e-4f);
  EXPECT_NEAR(probe("wall")->lastRelativeVelocity.x, -4.f, 1e-4f) << "seen from the wall, the ball comes at 4 units per second";
  EXPECT_NEAR(find("ball")->transform().position().x, 1.0f, 0.02f) << "held at the wall's face";
  EXPECT_NEAR(rb->velocity().x, 0.f, 1e-5f) << "the motion into the wall is gone";
}

TEST_F(PhysicsTest, WhichPairsMeet) {
  struct Case {
    const char* id;
    const char* a;  // components of object a, at the origin
    const char* b;  // components of object b, overlapping a
    // Counting on one side is enough to tell the kinds apart: a pair gives a trigger, a collision
    // or neither.
    int triggers, collisions;  // heard by a
  };
  // The group cases are all triggers with bodies on both sides, so the group number alone decides
  // the result: equal negative numbers keep a pair apart, while unequal negative or equal positive
  // ones do not.
  const Case cases[] = {
      {"dynamic solid and static solid collide", R"({"type":"Rigidbody"},{"type":"SphereCollider"})", R"({"type":"BoxCollider"})", 0, 1},
      {"a trigger on one side makes a trigger contact", R"({"type":"Rigidbody"},{"type":"SphereCollider"})",
       R"({"type":"BoxCollider","isTrigger":true})", 1, 0},
      {"kinematic and static solids do not collide", R"({"type":"Rigidbody","isKinematic":true},{"type":"SphereCollider"})",
       R"({"type":"BoxCollider"})", 0, 0},
      {"kinematic reaches a static trigger", R"({"type":"Rigidbody","isKinematic":true},{"type":"SphereCollider"})",
       R"({"type":"BoxCollider","isTrigger":true})", 1, 0},
      {"a shared negative group never meets", R"({"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":-1})",
       R"({"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":-1})", 0, 0},
      {"different negative groups meet", R"({"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":-1})",
       R"({"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":-2})", 1, 0},
      {"a shared positive group meets", R"({"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":3})",
       R"({"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":3})", 1, 0},
  };
  for (const Case& c : cases) {
    // The case texts are bare component lists, so the probe is appended after a comma and the text
    // before it must not be empty.
    load(R"({"id":"a","components":[)" + std::string(c.a) + R"(,{"type":"ContactProbe"}]},
            {"id":"b","position":[0.4,0,0],"components":[)" + std::string(c.b) + R"(,{"type":"ContactProbe"}]})");
    step(3);
    EXPECT_EQ(probe("a")->triggers, c.triggers) << c.id;
    EXPECT_EQ(probe("a")->collisions, c.collisions) << c.id;
  }
}

TEST_F(PhysicsTest, OutlinesFollowScaleRotationAndParents) {
  struct Case {
    const char* id;
    const char* gate;  // an object with a trigger collider, possibly nested; the ball sits at (0, 1.5)
    bool touches;
  };
  // The ball's lowest point is at y = 1.5 - 0.3 = 1.2. The flat box ends at 0.5 and misses, and
  // upright it reaches 1.5. The scaled sphere reaches 0.4 * 4 = 1.6, and the offset and the nested
  // one both reach 1 + 0.4 = 1.4.
  const Case cases[] = {
      {"flat box misses", R"({"id":"g","components":[{"type":"BoxCollider","size":[3,1,1],"isTrigger":true}]})", false},
      {"the same box turned upright reaches", R"({"id":"g","rotation":[0,0,90],"components":[{"type":"BoxCollider","size":[3,1,1],"isTrigger":true}]})", true},
      {"a turn about y changes nothing in the plane", R"({"id":"g","rotation":[0,90,0],"components":[{"type":"BoxCollider","size":[3,1,1],"isTrigger":true}]})", false},
      {"scaled sphere reaches", R"({"id":"g","scale":[4,4,4],"components":[{"type":"SphereCollider","radius":0.4,"isTrigger":true}]})", true},
      {"offset centre reaches", R"({"id":"g","components":[{"type":"SphereCollider","radius":0.4,"center":[0,1,0],"isTrigger":true}]})", true},
      {"child of a moved parent reaches", R"({"id":"p","position":[0,1,0],"children":[{"id":"g","components":[{"type":"SphereCollider","radius":0.4,"isTrigger":true}]}]})", true},
  };
  for (const Case& c : cases) {
    load(R"({"id":"ball","position":[0,1.5,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.3},{"type":"ContactProbe"}]},)" +
         std::string(c.gate));
    step(3);
    EXPECT_EQ(probe("ball")->triggers, c.touches ? 1 : 0) << c.id;
  }
}

TEST_F(PhysicsTest, AColliderSwitchedOffByAReportMakesNoLaterContact) {
  // Two balls reach the gate in the same step and the gate switches each
  // visitor off: both sides still hear each contact, and nothing follows.
  load(R"({"id":"gate","components":[{"type":"BoxCollider","size":[1,3,1],"isTrigger":true},{"type":"ContactProbe","switchOtherOff":true}]},
          {"id":"b1","position":[0,-0.5,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.3},{"type":"ContactProbe"}]},
          {"id":"b2","position":[0,0.5,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.3},{"type":"ContactProbe"}]})");
  // Two frames are about 0.033 s, room for one 0.02 s step, so all four lines come from the same
  // step. The gate's probe switches b1 off before b1 has heard its own side, yet b1 is still told.
  // The balls span y from -0.8 to -0.2 and from 0.2 to 0.8, so they don't meet each other.
  step(2);
  EXPECT_EQ(contacts(), (Lines{"gate trigger b1", "b1 trigger gate", "gate trigger b2", "b2 trigger gate"}));
  step(5);
  EXPECT_TRUE(contacts().empty());
  EXPECT_FALSE(find("b1")->getComponent<engine::SphereCollider>()->isInPhysicsWorld());
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveNoContactBehind) {
  ballAndGate();
  find("ball")->transform().setPosition({0, 0, 0});
  step(2);
  // The count is of touching pairs, not of reports: three probes hear this contact, but it counts
  // once.
  EXPECT_EQ(physics().touchingCount(), 1u);
  engine.world().destroy(*find("ball"));
  step(3);
  // The gate's collider is what remains. It has no Rigidbody, so the body count falls to zero with
  // the ball.
  EXPECT_EQ(physics().colliderCount(), 1u);
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_EQ(physics().touchingCount(), 0u);
}

}  // namespace

namespace {

// What the step keeps between steps (lanes by group, outlines taken again
// only after a change up the hierarchy, slots reused after a collider
// leaves) must not change who meets whom.
TEST_F(PhysicsTest, KeptStateFollowsGroupChangesParentMovesAndReusedSlots) {
  // A collider that changes group at run time meets its former group-mates.
  load(R"({"id":"a","components":[{"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":-1},{"type":"ContactProbe"}]},
          {"id":"b","position":[0.4,0,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","isTrigger":true,"collisionGroup":-1},{"type":"ContactProbe"}]})");
  step(2);
  EXPECT_EQ(probe("a")->triggers, 0);
  // The group is changed by plain assignment while the two already overlap, so the step has to
  // notice the new value without either object moving.
  find("b")->getComponent<engine::SphereCollider>()->collisionGroup = -2;
  step(2);
  EXPECT_EQ(probe("a")->triggers, 1) << "now in another group";
  // Group 0 lets the pair go on meeting, so the contact is unbroken and the count stays at 1.
  find("b")->getComponent<engine::SphereCollider>()->collisionGroup = 0;
  step(2);
  EXPECT_EQ(probe("a")->triggers, 1) << "still the same touching spell";

  // A still body under a parent that code moves: the outline follows the parent.
  load(R"({"id":"gate","position":[0,5,0],"components":[{"type":"BoxCollider","size":[1,1,1],"isTrigger":true},{"type":"ContactProbe"}]},
          {"id":"p","children":[{"id":"ball","components":[{"type":"Rigidbody","isKinematic":true},{"type":"SphereCollider","radius":0.3},{"type":"ContactProbe"}]}]})");
  step(2);
  EXPECT_EQ(probe("ball")->triggers, 0);
  // Only the parent is moved; the child's own local position stays the same, so the outline must
  // be taken again because of a change further up.
  find("p")->transform().setPosition({0, 5, 0});
  step(2);
  EXPECT_EQ(probe("ball")->triggers, 1) << "the parent's move reaches the child's outline";

  // A row of items in one group through a gate, half of them switched off
  // and on again every other step: each return is a fresh enter, and the
  // slots they leave are taken again without mixing anyone up.
  std::string row = R"({"id":"gate","components":[{"type":"BoxCollider","size":[40,1,1],"isTrigger":true},{"type":"ContactProbe"}]})";
  // Items sit at x = -10 to 9, one unit apart, all inside a gate that spans -20 to 20. They share
  // group -1, so the gate is the only thing each can meet.
  for (int i = 0; i < 20; ++i)
    row += R"(,{"id":"i)" + std::to_string(i) + R"(","position":[)" + std::to_string(i - 10) +
           R"(,0,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.3,"isTrigger":true,"collisionGroup":-1},{"type":"ContactProbe"}]})";
  load(row);
  step(2);
  EXPECT_EQ(probe("gate")->triggers, 20);
  for (int round = 0; round < 3; ++round) {
    // Even indices only, which makes ten items leave and return per round while the odd ones keep
    // their contact throughout.
    for (int i = 0; i < 20; i += 2) find("i" + std::to_string(i))->getComponent<engine::SphereCollider>()->setEnabled(false);
    step(1);
    for (int i = 0; i < 20; i += 2) find("i" + std::to_string(i))->getComponent<engine::SphereCollider>()->setEnabled(true);
    // Two frames together are longer than one 0.02 s step, so the returned colliders are sure to
    // be stepped before the next round switches them off.
    step(2);
  }
  EXPECT_EQ(probe("gate")->triggers, 20 + 3 * 10);
  // Even items have their first enter plus one for each of three rounds, so 4; odd ones stay at 1.
  // A mix-up between slots would show as a wrong count on some item even if the gate's total were
  // right.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(probe("i" + std::to_string(i))->triggers, i % 2 == 0 ? 4 : 1) << i;
  EXPECT_EQ(physics().colliderCount(), 21u);
}

TEST_F(PhysicsTest, AReusedSlotTakesTheNewCollidersOwnOutline) {
  // A wide box and a small ball take turns in one slot beside a gate: each
  // meets the gate by its own outline, never by the one the slot held.
  load(R"({"id":"gate","components":[{"type":"BoxCollider","size":[1,1,1],"isTrigger":true},{"type":"ContactProbe"}]},
          {"id":"wide","position":[3,0,0],"components":[{"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","size":[8,1,1]},{"type":"ContactProbe"}]},
          {"id":"ball","position":[3,0,0],"components":[{"type":"Rigidbody","isKinematic":true},{"type":"SphereCollider","radius":0.3,"enabled":false},{"type":"ContactProbe"}]})");
  // The box is 8 wide around x = 3, so it spans -1 to 7 and covers the gate. The ball spans 2.7 to
  // 3.3 and stays clear of it, so a ball using the box's outline would report a trigger.
  auto* wide = find("wide")->getComponent<engine::BoxCollider>();
  auto* ball = find("ball")->getComponent<engine::SphereCollider>();
  step(2);
  EXPECT_EQ(probe("wide")->triggers, 1);
  for (int round = 0; round < 2; ++round) {
    wide->setEnabled(false);
    // A frame passes between one collider leaving and the other arriving, so the two are not in
    // the world together.
    step(1);
    ball->setEnabled(true);
    step(2);
    EXPECT_EQ(probe("ball")->triggers, 0) << "the ball is far from the gate; round " << round;
    ball->setEnabled(false);
    step(1);
    wide->setEnabled(true);
    step(2);
    // The first touch before the loop counts 1 and each round adds one, giving 2 after round 0 and
    // 3 after round 1.
    EXPECT_EQ(probe("wide")->triggers, 2 + round) << "the box reaches the gate again; round " << round;
  }
  // The gate and the box remain; the ball was switched off in the last round and is not counted.
  EXPECT_EQ(physics().colliderCount(), 2u);
}

}  // namespace
