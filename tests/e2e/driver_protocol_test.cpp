// The driver protocol over the real binary: one reply per line, failures that
// keep the session going, selectors, fields, methods, clicks, the store and
// the recorded platform calls.
#include <gtest/gtest.h>

#include "common/driver_process.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;

const std::string kContent = std::string(SMASHBELT_TEST_DATA) + "/driver_content";

// DriverProcess can be neither copied nor moved; returning the unnamed object builds it straight
// in the caller's variable.
DriverProcess startTestContent() { return DriverProcess({"--content", kContent}); }

TEST(DriverProtocol, EveryLineGetsOneReplyAndBadLinesDoNotEndTheSession) {
  DriverProcess d = startTestContent();
  struct Case {
    const char* id;
    std::string line;
    const char* errorPart;
  };
  // The cases go from lines that are not JSON objects, over requests with no usable op, to known
  // ops with a wrong selector, member or value; the expected texts tell these apart.
  const Case cases[] = {
      {"not json", "{nope", "not valid JSON"},
      {"array", "[1,2]", "JSON object"},
      {"blank", "", "not valid JSON"},
      {"no op", R"({"frames":1})", "needs \"op\""},
      {"unknown op", R"({"op":"teleport"})", "unknown op \"teleport\""},
      {"bad frames", R"({"op":"step","frames":-3})", "\"frames\""},
      {"bad step", R"({"op":"step"})", "\"frames\" or \"seconds\""},
      {"no selector", R"({"op":"children"})", "names no object"},
      {"missing object", R"({"op":"children","path":"UI/Nope"})", "no object at \"UI/Nope\""},
      {"bad component", R"({"op":"get","path":"UI/Pay","component":"Slider","field":"value"})", "has no Slider"},
      {"bad field", R"({"op":"get","path":"UI/Pay","component":"Image","field":"radius"})", "no field \"radius\""},
      {"bad method", R"({"op":"call","path":"GameManager","component":"GameManager","method":"Steal"})", "no method"},
      {"bad args", R"({"op":"call","path":"GameManager","component":"GameManager","method":"UseCoins","args":["x"]})", "argument 1"},
      {"bad type", R"({"op":"set","path":"UI/Pay","component":"Image","field":"fillAmount","value":"full"})", "expected a number"},
      {"bad key", R"({"op":"key","key":"home"})", "back"},
      {"bad pref", R"({"op":"setpref","key":"k","int":1.5})", "32-bit"},
  };
  for (const Case& c : cases) {
    const json r = d.sendRaw(c.line);
    ASSERT_TRUE(r.is_object()) << c.id;
    EXPECT_EQ(r["ok"], false) << c.id;
    EXPECT_NE(r.value("error", "").find(c.errorPart), std::string::npos) << c.id << ": " << r.dump();
  }
  // The refused step requests must not have run a frame, so stepping 2 ends on frame 2.
  const json s = d.step(2);
  EXPECT_EQ(s["ok"], true);
  EXPECT_EQ(s["frame"], 2);
  EXPECT_EQ(s["scene"], "first");
  EXPECT_EQ(s["sceneIndex"], 0);
  EXPECT_EQ(d.send({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(d.finish(), 0);
}

// Frames add up over the session at 60 a second: 0.5 s is 30 frames, and 0.01 s is 0.6 of a frame,
// rounded up to 1, which makes 31.
TEST(DriverProtocol, StepBySecondsRoundsUpToWholeFrames) {
  DriverProcess d = startTestContent();
  EXPECT_EQ(d.stepSeconds(0.5)["frame"], 30);
  EXPECT_EQ(d.stepSeconds(0.01)["frame"], 31);
  EXPECT_EQ(d.finish(), 0);  // EOF ends the process cleanly
}

TEST(DriverProtocol, SelectorsAndPathsNameExactlyOneObject) {
  DriverProcess d = startTestContent();
  d.step(1);
  // Same-named siblings get an index, and the returned path selects that very object.
  const json kids = d.send({{"op", "children"}, {"path", "UI"}});
  ASSERT_EQ(kids["ok"], true);
  ASSERT_GE(kids["children"].size(), 2u);
  EXPECT_EQ(kids["children"][0], "UI/Coins");
  EXPECT_EQ(kids["children"][1], "UI/Coins[1]");
  // Only the second of the twins is written, so the first keeping its question mark shows that the
  // index is honoured.
  d.send({{"op", "set"}, {"path", "UI/Coins[1]"}, {"component", "Label"}, {"field", "text"}, {"value", "second"}});
  EXPECT_EQ(d.find("UI/Coins[1]")["text"], "second");
  EXPECT_EQ(d.find("UI/Coins")["text"], "?");

  struct Case {
    const char* id;
    json selector;
    const char* wantPath;
  };
  // Whatever the selector, the reply has to carry the object's full path: the last row gives just
  // a name and gets back the parent as well.
  const Case cases[] = {
      {"by name", {{"name", "Pay"}}, "UI/Pay"},
      {"by tag", {{"tag", "MainCamera"}}, "Main Camera"},
      {"by component", {{"component", "CanvasGroup"}}, "UI/Group"},
      {"inactive found too", {{"path", "UI/Hidden/Go"}}, "UI/Hidden/Go"},
      {"survivor", {{"name", "Efx"}}, "SoundManager/Efx"},
  };
  for (const Case& c : cases) {
    json req = c.selector;
    req["op"] = "find";
    const json r = d.send(req);
    EXPECT_EQ(r["found"], true) << c.id;
    EXPECT_EQ(r["path"], c.wantPath) << c.id;
  }
  EXPECT_EQ(d.send({{"op", "find"}, {"name", "Nobody"}})["found"], false);

  // The object's own flag and its state in the scene are separate: Go itself is on, but an
  // inactive parent keeps it inactive in the scene.
  const json go = d.find("UI/Hidden/Go");
  EXPECT_EQ(go["active"], true);
  EXPECT_EQ(go["activeInScene"], false);
  const json pay = d.find("UI/Pay");
  EXPECT_EQ(pay["fill"], 0.5);
  EXPECT_EQ(pay["sprite"], "dot");
  EXPECT_EQ(pay["interactable"], true);
  EXPECT_EQ(pay["text"], nullptr);
  EXPECT_EQ(d.find("UI/Group")["alpha"], 0.25);
  EXPECT_EQ(d.find("Main Camera")["position"], json::array({1.0, 2.0, 3.0}));
}

// References travel as an object with a single ref path, which is the same form that set accepts.
TEST(DriverProtocol, FieldsRecordsAndReferencesReadAndWrite) {
  DriverProcess d = startTestContent();
  d.step(1);
  const json ref = d.send({{"op", "get"}, {"name", "SoundManager"}, {"component", "SoundManager"}, {"field", "Music"}});
  EXPECT_EQ(ref["value"], json({{"ref", "SoundManager/Music"}}));
  // An index in the field name picks one list entry; here that entry is the second of the twin
  // labels, so its path carries an index too.
  const json list = d.send({{"op", "get"}, {"name", "GameManager"}, {"component", "GameManager"}, {"field", "allCoinsUIText[1]"}});
  EXPECT_EQ(list["value"], json({{"ref", "UI/Coins[1]"}}));
  // A reference can be re-pointed by path, and to null.
  EXPECT_EQ(d.send({{"op", "set"}, {"name", "SoundManager"}, {"component", "SoundManager"}, {"field", "Music"},
                    {"value", {{"ref", "SoundManager/Efx"}}}})["ok"], true);
  EXPECT_EQ(d.send({{"op", "get"}, {"name", "SoundManager"}, {"component", "SoundManager"}, {"field", "Music"}})["value"],
            json({{"ref", "SoundManager/Efx"}}));
  EXPECT_EQ(d.send({{"op", "set"}, {"name", "SoundManager"}, {"component", "SoundManager"}, {"field", "btnSfx"},
                    {"value", nullptr}})["ok"], true);
  // Fill amounts stay within [0, 1].
  d.send({{"op", "set"}, {"path", "UI/Pay"}, {"component", "Image"}, {"field", "fillAmount"}, {"value", 3}});
  EXPECT_EQ(d.find("UI/Pay")["fill"], 1.0);
  // The list has two entries, so index 5 is past its end and must be refused, not answered with a
  // null value.
  const json past = d.send({{"op", "get"}, {"name", "GameManager"}, {"component", "GameManager"}, {"field", "allCoinsUIText[5]"}});
  EXPECT_EQ(past["ok"], false);
}

TEST(DriverProtocol, ClickFiresAuthoredActionsOnlyOnLiveInteractableButtons) {
  DriverProcess d = startTestContent();
  d.step(1);
  // UI/Coins starts out as a question mark, so -12 in it after the click shows that the stored
  // value was read.
  d.send({{"op", "setpref"}, {"key", "Coins"}, {"int", -12}});
  const json inactive = d.click("UI/Hidden/Go");
  EXPECT_EQ(inactive["ok"], false);
  EXPECT_NE(inactive["error"].get<std::string>().find("not active in the scene"), std::string::npos);
  const json locked = d.click("UI/Locked");
  EXPECT_EQ(locked["ok"], false);
  EXPECT_NE(locked["error"].get<std::string>().find("not interactable"), std::string::npos);
  EXPECT_EQ(d.send({{"op", "events"}})["events"].size(), 0u);  // neither clicked

  // No frame is stepped between this click and the checks: the labels and the sound event have to
  // be there by the time the click is answered.
  EXPECT_EQ(d.click("UI/Pay")["ok"], true);
  EXPECT_EQ(d.find("UI/Coins")["text"], "-12");
  EXPECT_EQ(d.find("UI/Coins[1]")["text"], "-12");
  const json ev = d.send({{"op", "events"}, {"since", 0}});
  ASSERT_EQ(ev["events"].size(), 1u);
  EXPECT_EQ(ev["events"][0]["kind"], "oneshot");
  EXPECT_EQ(ev["events"][0]["clip"], "beep");
  EXPECT_EQ(ev["events"][0]["volume"], 1.0);
  // The reply's next is what to pass as since for the following page: with one event recorded it
  // is 1, and asking from 1 gives nothing.
  EXPECT_EQ(ev["next"], 1);
  EXPECT_EQ(d.send({{"op", "events"}, {"since", 1}})["events"].size(), 0u);
}

// A setpref answered with ok must already have left the process, because SIGKILL gives it no
// chance to save on the way out.
TEST(DriverProtocol, StoreWritesSurviveARestartAndAKill) {
  std::filesystem::path prefs;
  {
    DriverProcess d = startTestContent();
    // Only the unique path is borrowed: the folder is removed when this driver object goes, so it
    // is made again below and then outlasts the killed driver.
    prefs = d.folder() / "kept.db";
  }
  std::filesystem::create_directories(prefs.parent_path());
  {
    DriverProcess d({"--content", kContent}, prefs);
    EXPECT_EQ(d.send({{"op", "setpref"}, {"key", "Coins"}, {"int", 40}})["ok"], true);
    EXPECT_EQ(d.send({{"op", "setpref"}, {"key", "LastButtonOpen"}, {"string", "638000000000000000"}})["ok"], true);
    EXPECT_EQ(d.send({{"op", "setpref"}, {"key", "Gone"}, {"int", 1}})["ok"], true);
    EXPECT_EQ(d.send({{"op", "delpref"}, {"key", "Gone"}})["ok"], true);
    d.kill();
  }
  DriverProcess d({"--content", kContent}, prefs);
  const json p = d.prefs();
  // Whole objects are compared, so the deleted key coming back would fail the test too.
  EXPECT_EQ(p["ints"], json({{"Coins", 40}}));
  EXPECT_EQ(p["strings"], json({{"LastButtonOpen", "638000000000000000"}}));
  // GameManager reads the same store.
  EXPECT_EQ(d.send({{"op", "call"}, {"name", "GameManager"}, {"component", "GameManager"}, {"method", "HasEnoughCoins"},
                    {"args", {40}}})["result"], true);
  // No TempFolder owns the recreated folder, so it has to be removed by hand.
  std::filesystem::remove_all(prefs.parent_path());
}

TEST(DriverProtocol, ClockTicksAreDecimalStringsAndMove) {
  DriverProcess d = startTestContent();
  const json set = d.send({{"op", "clock"}, {"set", "638400000000000000"}});
  const long long t0 = std::stoll(set["ticks"].get<std::string>());
  // Near 638400000000000000 a double moves in steps of 128 ticks, far finer than the 50000000
  // ticks, or 5 seconds, allowed here.
  EXPECT_NEAR(static_cast<double>(t0), 638400000000000000.0, 1e7 * 5);  // within a few seconds of wall time
  const json moved = d.send({{"op", "clock"}, {"advance", 3600}});
  const long long t1 = std::stoll(moved["ticks"].get<std::string>());
  // At 10000000 ticks a second, 3600 seconds are 36000000000 ticks; the clock also runs on between
  // the two requests, so the difference may be larger but not smaller.
  EXPECT_GE(t1 - t0, 36'000'000'000LL);
  EXPECT_EQ(d.send({{"op", "clock"}, {"set", "-5"}})["ok"], false);
}

TEST(DriverProtocol, LogLinesArePagedBySince) {
  DriverProcess d = startTestContent();
  d.step(1);
  const json first = d.send({{"op", "log"}, {"since", 0}});
  const std::size_t next = first["next"].get<std::size_t>();
  d.send({{"op", "call"}, {"name", "SoundManager"}, {"component", "SoundManager"}, {"method", "PlaySingle"},
          {"args", {"beep", 0.5}}});
  // The check holds whatever number of lines the call logged, none included, because next is since
  // plus the lines returned.
  const json again = d.send({{"op", "log"}, {"since", next}});
  EXPECT_EQ(again["next"].get<std::size_t>(), next + again["lines"].size());
}

// Bad --set overrides end the run the same way as unreadable content, with status 2 and a message
// that names the part at fault.
TEST(DriverBinary, MalformedContentAndOverridesExitWithStatusTwo) {
  struct Case {
    const char* id;
    std::vector<std::string> args;
    const char* messagePart;
  };
  // The text after the equals sign is parsed as JSON, so a string needs its own quotes: the quoted
  // full gets as far as the type check, while a lone brace already fails as JSON.
  const Case cases[] = {
      {"missing folder", {"--content", "/nonexistent/place"}, "build.json: cannot be read"},
      {"bad value", {"--content", kContent, "--set", "UI/Pay/Image.fillAmount=\"full\""}, "Image.fillAmount: expected a number"},
      {"bad path", {"--content", kContent, "--set", "UI/Nowhere/Image.fillAmount=1"}, "no object at \"UI/Nowhere\""},
      {"bad field", {"--content", kContent, "--set", "UI/Pay/Image.glow=1"}, "has no field \"glow\""},
      {"bad json", {"--content", kContent, "--set", "UI/Pay/Image.fillAmount={"}, "not valid JSON"},
      {"no equals", {"--content", kContent, "--set", "UI/Pay/Image.fillAmount"}, "expected PATH/Component.field=JSON"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--headless", "--frames", "1", "--prefs", "/tmp/smashbelt-e2e-unused.db"});
    const auto r = testing_support::runBinary(args);
    EXPECT_EQ(r.status, 2) << c.id << ": " << r.err;
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << c.id << ": " << r.err;
  }
}

TEST(DriverBinary, OverrideWithStarReachesEveryListEntry) {
  // The override gives a plain string for a reference field, and it is resolved to the object it
  // names, here UI/Coins[1].
  DriverProcess d({"--content", kContent, "--set", "GameManager/GameManager.allCoinsUIText[*]=\"coinsB\""});
  d.step(1);
  const json list = d.send({{"op", "get"}, {"name", "GameManager"}, {"component", "GameManager"}, {"field", "allCoinsUIText"}});
  // The star stands for each index of the list, so both entries end up on the same label.
  EXPECT_EQ(list["value"], json::array({{{"ref", "UI/Coins[1]"}}, {{"ref", "UI/Coins[1]"}}}));
}

}  // namespace
