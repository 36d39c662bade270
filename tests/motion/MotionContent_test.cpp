// The motion components as content: the reflected names scenes and the
// driver use, and the one clear message a malformed entry gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/reflect_table.h"
#include "motion/CustomTween.h"
#include "motion/TweenMove.h"

namespace {

// Keeps the registration order, so comparing the result checks order as well as names.
std::vector<std::string> namesOf(const std::vector<engine::FieldInfo>& fields) {
  std::vector<std::string> out;
  for (const auto& f : fields) out.push_back(f.name);
  return out;
}

// Field lists must match exactly: a renamed, added or reordered field fails. Methods are only
// looked up by name, so extra ones pass.
TEST(MotionContent, ReflectedFieldsAndMethodsKeepTheirAuthoredNames) {
  using V = std::vector<std::string>;
  // The fields a tween gets from the common base, which come before its own.
  const V base{"easingStyle", "duration", "delay", "startOnEnable", "firstTimeOnly", "loop", "first"};
  // Appends a type's own fields to a copy of the base list: TweenScale expects 7 + 4 = 11 names.
  auto withBase = [&](V own) {
    V all = base;
    all.insert(all.end(), own.begin(), own.end());
    return all;
  };
  struct Case {
    const char* type;
    V fields;
    V methods;
  };
  // TweenMove spells out its whole list, because it shares only easingStyle and loop with the base
  // names.
  const Case cases[] = {
      {"CustomTween", base, {"Animate"}},
      {"TweenFader",
       withBase({"fadeStyle", "repeatOnDisable", "inactiveOnTransparent", "randomizeDelay", "minMaxRandom", "img",
                 "initialColor", "initialFadeStyle"}),
       {"Animate", "ResetFader", "FadeObjectOut"}},
      {"TweenMove",
       {"easingStyle", "onEnable", "loop", "localRelative", "startingPosition", "actionOnTargetFound", "movements"},
       {"MoveObject"}},
      {"TweenRotate", withBase({"startRotation", "endRotation", "OnFinished", "atStartRotation"}),
       {"Animate", "StartRotation", "Rotate", "ResetRotate"}},
      {"TweenScale", withBase({"repeatOnDisable", "endScale", "initialScale", "atEndScale"}), {"Animate"}},
      {"TweenFadeText", withBase({"fadeStyle", "repeatOnDisable", "inactiveOnTransparent", "text", "initialColor"}),
       {"Animate"}},
      {"TweenFill", withBase({"initialFillStyle", "img", "startFill"}), {"Animate", "FillIn", "FillOut"}},
      {"TweenFadeGroup",
       withBase({"minMaxAlpha", "fadeStyle", "repeatOnDisable", "inactiveOnTransparent", "group", "initialAlpha"}),
       {"Animate", "FadeGroup"}},
  };
  for (const Case& c : cases) {
    const engine::TypeInfo* t = engine::ComponentRegistry::find(c.type);
    // Stops the test here, since the checks below dereference the type.
    ASSERT_NE(t, nullptr) << c.type << " is not registered";
    EXPECT_EQ(namesOf(t->fields()), c.fields) << c.type;
    for (const std::string& m : c.methods) EXPECT_NE(t->method(m), nullptr) << c.type << "." << m;
    EXPECT_EQ(t->create() == nullptr, std::string(c.type) == "CustomTween") << c.type << ": only the base is abstract";
  }
  // A movement is a plain record inside TweenMove, not a registered component, so its fields come
  // from RecordInfo.
  EXPECT_EQ(namesOf(engine::RecordInfo<TweenMove::Movement>::fields()),
            (V{"endPosition", "duration", "delay", "actionOnArrival", "action"}));
}

// A scratch engine per case: each case loads its own one-object scene.
struct Scratch : testing_support::EngineTest {
  // googletest leaves TestBody pure virtual; the empty override lets a test create this fixture as
  // a local object.
  void TestBody() override {}
  // Returns the start-up error, empty when the scene loads. The argument is pasted into the
  // component array, so it may hold several entries separated by commas.
  std::string load(const std::string& component) {
    addScene("bad", R"({"objects":[{"id":"x","components":[{"type":"Image"},)" + component + "]}]}");
    return startError();
  }
};

// Each listed fragment must appear in the error, so the message has to name the faulty field and,
// where listed, the accepted values.
TEST(MotionContent, MalformedEntriesGetOneClearMessage) {
  struct Case {
    const char* id;
    const char* component;
    std::vector<const char*> mentions;
  };
  // The quotes inside the fragments matter: "easeOutExpo" with its closing quote is not part of
  // "easeOutExpoo", so the message must offer the valid name as well as repeat the wrong one.
  const Case cases[] = {
      {"abstract base", R"({"type":"CustomTween"})", {"CustomTween", "abstract"}},
      {"unknown ease", R"({"type":"TweenScale","easingStyle":"easeOutExpoo"})",
       {"TweenScale.easingStyle", "\"easeOutExpo\"", "\"easeOutExpoo\""}},
      {"ease in the wrong case", R"({"type":"TweenRotate","easingStyle":"EaseOutExpo"})", {"easingStyle"}},
      {"unknown fade style", R"({"type":"TweenFader","fadeStyle":"Fade"})", {"fadeStyle", "\"FadeIn\", \"FadeOut\""}},
      {"movement field of the wrong type", R"({"type":"TweenMove","movements":[{"duration":"fast"}]})",
       {"movements[0].duration", "number"}},
      {"unknown movement field", R"({"type":"TweenMove","movements":[{"endposition":[1,2,3]}]})",
       {"movements[0]", "endposition"}},
  };
  for (const Case& c : cases) {
    Scratch s;
    const std::string error = s.load(c.component);
    ASSERT_FALSE(error.empty()) << c.id << ": loaded";
    for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.id << ": " << error;
  }
}

// Puts one TweenScale per ease name on a single object. The names come from the enum's own table,
// so a new ease is covered without editing this test.
TEST(MotionContent, EveryEaseNameLoads) {
  Scratch s;
  std::string list;
  for (const char* name : engine::EnumNames<engine::Ease>::names)
    list += std::string(list.empty() ? "" : ",") + R"({"type":"TweenScale","easingStyle":")" + name + R"("})";
  EXPECT_EQ(s.load(list), "");
}

}  // namespace
