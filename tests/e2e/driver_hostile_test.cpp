// Driver requests the game cannot honour: numbers that do not fit, selectors and arguments of
// the wrong type, steps past the limit, requests after the game has quit. Each is one short
// ok:false and the session goes on.
#include <gtest/gtest.h>

#include "common/driver_process.h"
#include "common/temp_folder.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;

const std::string kContent = std::string(SMASHBELT_TEST_DATA) + "/driver_content";

// All the lines go to one process, so each case also shows that the ones before it left the
// session usable.
TEST(DriverHostile, RequestsThatCannotBeHonouredAreRefusedAndTheSessionGoesOn) {
  DriverProcess d({"--content", kContent});
  struct Case {
    const char* id;
    std::string line;
    const char* errorPart;
  };
  const std::string gm = R"("path":"GameManager","component":"GameManager")";
  // At 60 frames a second 200000 seconds is 12000000 frames, past the 10000000 allowed; 2147483648
  // is one more than the largest 32-bit int. For -1e400, column 25 is the minus sign, where the
  // number begins. The unknown op has 524288 characters and is expected to be refused for its
  // name, while the line with 2097152 is refused for its size.
  const Case cases[] = {
      {"since too large for a double", R"({"op":"log","since":2e308})", "a number too large ('2e308'"},
      {"advance too large for a double", R"({"op":"clock","advance":-1e400})",
       "the line: not valid JSON at line 1, column 25"},
      {"step seconds too large for a double", R"({"op":"step","seconds":1e309})", "a number too large"},
      {"argument too large for a double", R"({"op":"call",)" + gm + R"(,"method":"UseCoins","args":[1e309]})",
       "a number too large"},
      {"argument too large for an int", R"({"op":"call",)" + gm + R"(,"method":"UseCoins","args":[1e300]})",
       "argument 1: expected a whole number that fits"},
      {"argument not whole", R"({"op":"call",)" + gm + R"(,"method":"UseCoins","args":[2.5]})",
       "argument 1: expected a whole number"},
      {"selector of the wrong type", R"({"op":"find","path":true})", "\"path\" must be a string"},
      {"name selector of the wrong type", R"({"op":"find","name":7})", "\"name\" must be a string"},
      {"hover selector of the wrong type", R"({"op":"hover","path":[1]})", "\"path\" must be a string"},
      {"step seconds past the limit", R"({"op":"step","seconds":1.6e17})", "at most 10000000 frames"},
      {"step seconds just past the limit", R"({"op":"step","seconds":200000})", "at most 10000000 frames"},
      {"step frames past uint64", R"({"op":"step","frames":18446744073709551615})", "at most 10000000 frames"},
      {"store int past uint64", R"({"op":"setpref","key":"k","int":18446744073709551615})", "32-bit"},
      {"store int past int32", R"({"op":"setpref","key":"k","int":2147483648})", "32-bit"},
      {"clock set past year 9999", R"({"op":"clock","set":"9223372036854775807"})", "past the year 9999"},
      {"clock advance past year 9999", R"({"op":"clock","advance":999999999})", nullptr},
      {"since past uint64 is fine but empty", R"({"op":"log","since":18446744073709551615})", nullptr},
      {"line nested 100000 deep", R"({"op":"log","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 256 levels"},
      {"line of two megabytes", R"({"op":"log","x":")" + std::string(2 << 20, 'x') + "\"}", "the line: too large"},
      {"unknown op of a megabyte", R"({"op":")" + std::string(1 << 19, 'o') + "\"}", "characters)"},
  };
  for (const Case& c : cases) {
    const json r = d.sendRaw(c.line);
    // sendRaw gives null when no reply comes, so a dead process is reported here before the fields
    // are looked at.
    ASSERT_TRUE(r.is_object()) << c.id << ": the process died";
    if (c.errorPart == nullptr) continue;  // answered either way; only staying alive matters
    EXPECT_EQ(r["ok"], false) << c.id;
    EXPECT_NE(r.value("error", "").find(c.errorPart), std::string::npos) << c.id << ": " << r.dump().substr(0, 400);
    // Some of the lines are huge, and an error that quoted them back in full would run to hundreds
    // of thousands of characters.
    EXPECT_LE(r.value("error", "").size(), 1100u) << c.id;
  }
  EXPECT_EQ(d.prefs()["ints"].contains("k"), false) << "a refused setpref stored something";
  // Ending on frame 2 after a step of 2 shows that none of the refused step requests ran a frame.
  const json s = d.step(2);
  EXPECT_EQ(s["ok"], true);
  EXPECT_EQ(s["frame"], 2);
  EXPECT_EQ(d.finish(), 0);
}

// Leaves the game through its own exit popup, then checks that requests needing a live game are
// refused while the recorded events can still be read.
TEST(DriverHostile, AfterTheGameQuitsOnlyWhatItLeftCanBeRead) {
  DriverProcess d;
  d.stepSeconds(5);
  d.send({{"op", "key"}, {"key", "back"}});
  d.step(1);
  // This has to succeed for the rest to mean anything: with the game still running, the requests
  // below would be honoured.
  ASSERT_EQ(d.click("AdInitializer/PopupCanvas/ExitPopup/Panel/Yes")["ok"], true);
  for (const json& request : {json{{"op", "step"}, {"frames", 1}}, json{{"op", "find"}, {"path", "GameManager"}},
                              json{{"op", "key"}, {"key", "back"}}}) {
    const json r = d.send(request);
    EXPECT_EQ(r["ok"], false) << request.dump();
    EXPECT_NE(r.value("error", "").find("the game has quit"), std::string::npos) << r.dump();
  }
  // The process outlives the game and keeps answering until stdin closes.
  EXPECT_EQ(d.send({{"op", "events"}})["ok"], true);
  EXPECT_EQ(d.finish(), 0);
}

// Reads a whole list entry before and after writing one of its fields, so that a change to another
// field shows up in the comparison.
TEST(DriverHostile, SettingOneFieldOfARecordTouchesOnlyThatFieldAndReferencesRoundTrip) {
  DriverProcess d;
  ASSERT_EQ(d.stepSeconds(6)["scene"], "menu");
  const json target = {{"op", "get"}, {"path", "LevelManager"}, {"component", "LevelManager"}};
  json getLevel = target;
  getLevel["field"] = "Levels[0]";
  const json before = d.send(getLevel);
  ASSERT_EQ(before["ok"], true) << before.dump();
  ASSERT_TRUE(before["value"]["Smashables"][0].contains("ref")) << "the level refers to template objects";

  json setMin = target;
  setMin["op"] = "set";
  setMin["field"] = "Levels[0].Min";
  setMin["value"] = 0.5;
  // The second send runs only when the assertion fails, to put a reply into the message.
  ASSERT_EQ(d.send(setMin)["ok"], true) << d.send(setMin).dump();
  // The expected record is the old one with Min alone replaced; 0.5 is exact in binary, so it
  // compares equal after the round trip.
  json want = before["value"];
  want["Min"] = 0.5;
  EXPECT_EQ(d.send(getLevel)["value"], want) << "another field changed";

  // A reference exactly as `get` gave it writes back.
  json setRef = target;
  setRef["op"] = "set";
  setRef["field"] = "Levels[0].Smashables[0]";
  // Entry 1's reference goes into entry 0, so reading entry 0 back must give entry 1's old value.
  setRef["value"] = before["value"]["Smashables"][1];
  const json wrote = d.send(setRef);
  EXPECT_EQ(wrote["ok"], true) << wrote.dump();
  json getRef = target;
  getRef["field"] = "Levels[0].Smashables[0]";
  EXPECT_EQ(d.send(getRef)["value"], before["value"]["Smashables"][1]);
  EXPECT_EQ(d.finish(), 0);
}

TEST(DriverHostile, ACallReturningASceneObjectAnswersItsPath) {
  DriverProcess d;
  ASSERT_EQ(d.stepSeconds(6)["scene"], "menu");
  const json r = d.send({{"op", "call"},
                         {"path", "Pool"},
                         {"component", "PooledObjects"},
                         {"method", "GetPooledObject"},
                         {"args", {"Apple"}}});
  ASSERT_EQ(r["ok"], true) << r.dump();
  ASSERT_TRUE(r["result"].is_object() && r["result"]["ref"].is_string()) << r.dump();
  // The returned path is fed back to find, which shows that it selects a real object and is not
  // just a readable name.
  const json found = d.find(r["result"]["ref"].get<std::string>());
  EXPECT_EQ(found["found"], true) << found.dump();
  EXPECT_EQ(found["name"], "Apple");
  EXPECT_EQ(d.finish(), 0);
}

TEST(DriverHostile, AStartUpRefusalIsOneReadableMessage) {
  const testing_support::TempFolder dir("smashbelt-exit2");
  dir.write("build.json", R"({"scenes":["menu"]})");
  // With an id of 2500000 characters, a message under 2500 bytes that still names the cause cannot
  // have quoted the id whole.
  const std::string id(2'500'000, 'i');
  dir.write("scenes/menu.json", R"({"objects":[{"id":")" + id + R"(","components":[{"type":"Nope"}]}]})");
  const testing_support::RunResult r = testing_support::runBinary({"--headless", "--frames", "1", "--content", dir.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no such component type"), std::string::npos) << r.err.substr(0, 300);
  EXPECT_LT(r.err.size(), 2500u);
}

}  // namespace
