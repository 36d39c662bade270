// [Settings][E2E] Over the real binary: the tab group and panel switch of a
// small test scene (clicks, hovering, a tab past the last page, the toggle),
// and the play scene's settings panel (mute, vibration, the legal pages)
// across reloads and restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/driver_process.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;
namespace fs = std::filesystem;

// Drives the game binary through a driver process: a request goes out as JSON, and the reply, the
// objects' state, the stored preferences or the recorded events are checked. The tabs tests share
// a fixture that starts on the small test content; the settings tests start their own processes,
// step to the play scene, open the settings page and click there. Events are read in slices, with
// a cursor taken before an action and the events since that cursor fetched after it. The restart
// tests hand the first process's preference file to a second process.
const std::string kTabs = std::string(SMASHBELT_TEST_DATA) + "/tabs";
const fs::path kContent = fs::path(SMASHBELT_TEST_DATA) / ".." / ".." / "content";

// A refused request is recorded as a non-fatal failure showing both sides, and the reply still
// comes back, so the test goes on. Tests that expect a refusal call d.send directly instead.
json send(DriverProcess& d, json request) {
  const json r = d.send(request);
  EXPECT_EQ(r["ok"], true) << request.dump() << " -> " << r.dump();
  return r;
}

// `since` is a cursor from eventCount. The kind is filtered here after the reply arrives, and an
// empty kind keeps the whole slice in recorded order.
std::vector<json> eventsSince(DriverProcess& d, std::size_t since, const std::string& kind = "") {
  const json reply = d.send({{"op", "events"}, {"since", since}});
  std::vector<json> out;
  for (const json& e : reply["events"])
    if (kind.empty() || e["kind"] == kind) out.push_back(e);
  return out;
}

// The reply's "next" is the position after the last recorded event, so passing it to eventsSince
// later returns just what happened in between.
std::size_t eventCount(DriverProcess& d) { return d.send({{"op", "events"}, {"since", 0}})["next"].get<std::size_t>(); }

// ------------------------------------------------------------ tabs scene

class TabsE2E : public ::testing::Test {
 protected:
  TabsE2E() : d({"--content", kTabs}) {}
  // One step has to bring the scene up; a fatal failure in SetUp keeps the test body from running
  // against a wrong scene.
  void SetUp() override { ASSERT_EQ(d.step(1)["scene"], "tabs"); }
  std::string sprite(const std::string& path) { return d.find(path)["sprite"].get<std::string>(); }
  // Reads prefix0 up to prefix(n-1), so the index in the result is the number in the object's
  // name: with "Canvas/Pages/Page" and 4 it reads Page0 to Page3.
  std::vector<bool> active(const std::string& prefix, int n) {
    std::vector<bool> out;
    for (int i = 0; i < n; ++i) out.push_back(d.find(prefix + std::to_string(i))["active"].get<bool>());
    return out;
  }
  std::vector<std::string> tabSprites() {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) out.push_back(sprite("Canvas/Tabs/Tab" + std::to_string(i)));
    return out;
  }
  DriverProcess d;
};

TEST_F(TabsE2E, ClickOnTheThirdOfFourTabsShowsPageTwoOnly) {
  // Names count from zero, so the third tab is Tab2 and belongs to Page2.
  send(d, {{"op", "click"}, {"path", "Canvas/Tabs/Tab2"}});
  EXPECT_EQ(active("Canvas/Pages/Page", 4), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(tabSprites(), (std::vector<std::string>{"tab_idle", "tab_idle", "tab_active", "tab_idle"}));
  // A field that points at an object is returned as {"ref": path}, hence the comparison with an
  // object and not with a plain string.
  const json selected = send(d, {{"op", "get"}, {"path", "Canvas/Tabs"}, {"component", "TabGroup"}, {"field", "selectedTab"}});
  EXPECT_EQ(selected["value"], json({{"ref", "Canvas/Tabs/Tab2"}}));
}

TEST_F(TabsE2E, HoverIdlesEveryTabAndLeavesThePages) {
  send(d, {{"op", "click"}, {"path", "Canvas/Tabs/Tab1"}});
  // Kept as the baseline for the cases below: hovering may change the tab sprites but has to leave
  // this page selection as it is.
  const std::vector<bool> pages = active("Canvas/Pages/Page", 4);
  ASSERT_EQ(pages, (std::vector<bool>{false, true, false, false}));
  struct Case {
    const char* id;
    json request;
    json hovered;
  };
  // The last request has no path, which moves the pointer off the objects; its reply then holds
  // null for "hovered".
  const Case cases[] = {
      {"onto another tab", {{"op", "hover"}, {"path", "Canvas/Tabs/Tab3"}}, "Canvas/Tabs/Tab3"},
      {"onto the selected tab", {{"op", "hover"}, {"path", "Canvas/Tabs/Tab1"}}, "Canvas/Tabs/Tab1"},
      {"off every object", {{"op", "hover"}}, nullptr},
  };
  for (const Case& c : cases) {
    // The hover of the previous round left the four sprites idle. Without a new click the idle
    // check below would pass even if this round's hover did nothing.
    send(d, {{"op", "click"}, {"path", "Canvas/Tabs/Tab1"}});
    ASSERT_EQ(sprite("Canvas/Tabs/Tab1"), "tab_active") << c.id;
    const json r = send(d, c.request);
    EXPECT_EQ(r["hovered"], c.hovered) << c.id;
    EXPECT_EQ(tabSprites(), std::vector<std::string>(4, "tab_idle")) << c.id;
    EXPECT_EQ(active("Canvas/Pages/Page", 4), pages) << c.id;
  }
}

TEST_F(TabsE2E, HoverRefusesWhatItCannotReach) {
  struct Case {
    const char* id;
    json request;
    const char* errorPart;
  };
  // Page3 serves as the inactive object because the scene starts with Page0 showing and the other
  // three pages hidden.
  const Case cases[] = {
      {"no such object", {{"op", "hover"}, {"path", "Canvas/Nope"}}, "no object at \"Canvas/Nope\""},
      {"inactive", {{"op", "hover"}, {"path", "Canvas/Pages/Page3"}}, "is not active in the scene"},
  };
  for (const Case& c : cases) {
    // Sent without the helper, which would count the expected "ok": false as a failure.
    const json r = d.send(c.request);
    EXPECT_EQ(r["ok"], false) << c.id;
    // A reply without an error text yields "" here, so the search fails with a readable message
    // rather than an exception.
    EXPECT_NE(r.value("error", "").find(c.errorPart), std::string::npos) << c.id << ": " << r.dump();
  }
}

TEST_F(TabsE2E, TabPastTheLastPageHidesEveryPage) {
  // Both short pages start active, so finding them hidden afterwards is the work of the click.
  // Short2 has index 2 while the pages are numbered 0 and 1, so no page matches it.
  ASSERT_EQ(active("Canvas/ShortPages/ShortPage", 2), (std::vector<bool>{true, true}));
  send(d, {{"op", "click"}, {"path", "Canvas/ShortTabs/Short2"}});
  EXPECT_EQ(active("Canvas/ShortPages/ShortPage", 2), (std::vector<bool>{false, false}));
  EXPECT_EQ(sprite("Canvas/ShortTabs/Short2"), "tab_active");
  EXPECT_EQ(active("Canvas/Pages/Page", 4), (std::vector<bool>{true, false, false, false})) << "the other group is left alone";
}

TEST_F(TabsE2E, ToggleSwapsItsPanelsBothWays) {
  struct Case {
    bool on;
    bool howTo, credits;
  };
  // The rows are successive clicks on one process, not independent cases: the toggle starts on,
  // the first click turns it off and shows the credits, the second brings the how-to panel back.
  const Case cases[] = {{false, false, true}, {true, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    send(d, {{"op", "click"}, {"path", "Canvas/Switch"}});
    const json on = send(d, {{"op", "get"}, {"path", "Canvas/Switch"}, {"component", "Toggle"}, {"field", "isOn"}});
    EXPECT_EQ(on["value"], c.on);
    EXPECT_EQ(d.find("Canvas/Switch/HowToPlay")["active"], c.howTo) << "on=" << c.on;
    EXPECT_EQ(d.find("Canvas/Switch/Credits")["active"], c.credits) << "on=" << c.on;
  }
}

// ------------------------------------------------------------ the play scene

const std::string kPage = "SettingsCanvas/PageSetting";
// Each path is built from one above it. Globals of one source file are initialised from top to
// bottom, so these definitions have to keep their order.
const std::string kPanel = kPage + "/Panel";
const std::string kVolume = kPanel + "/Pages/SwitchesPage/SoundRow/volume";
const std::string kVibrate = kPanel + "/Pages/SwitchesPage/VibrationRow/vibrate";
// Active while the sound is on and hidden once muted, so the tests expect true here for an unmuted
// game.
const std::string kOffImg = kVolume + "/OffImg";
const std::string kOffImgV = kVibrate + "/OffImgV";

// Steps until the play scene is up; the frame it came up in.
long toPlayScene(DriverProcess& d) {
  // Steps one frame at a time so that the returned frame is the first one in scene index 2; larger
  // steps could overshoot it. After 900 steps the failure is non-fatal and -1 goes back to the
  // caller.
  for (int i = 0; i < 900; ++i) {
    const json r = d.step(1);
    if (r["sceneIndex"] == 2) return r["frame"].get<long>();
  }
  ADD_FAILURE() << "the play scene never came up";
  return -1;
}

// Opens the page from the menu and lets its tabs start (they join their group then).
void openSettings(DriverProcess& d) {
  send(d, {{"op", "click"}, {"name", "Settings"}});
  // A fatal assertion in a helper leaves the helper alone, so a test whose page did not open still
  // runs its remaining lines.
  ASSERT_EQ(d.find(kPage)["active"], true);
  d.step(1);
}

// A key that was not stored gives a null json, which keeps "nothing written" apart from a stored
// 0.
json storedInt(DriverProcess& d, const std::string& key) {
  const json ints = d.prefs()["ints"];
  return ints.contains(key) ? ints[key] : json();
}

// The expected address is read from the game's content, so editing it there needs no change here.
// A missing file or key ends in a json exception.
std::string legalUrl(const char* key) {
  std::ifstream in(kContent / "settings.json");
  return json::parse(in)["legal"][key].get<std::string>();
}

TEST(SettingsE2E, FreshStoreStartsUnmutedWithBothIndicatorsAndWritesNothing) {
  DriverProcess d;
  toPlayScene(d);
  d.step(1);
  EXPECT_EQ(d.find(kOffImg)["active"], true);
  EXPECT_EQ(d.find(kOffImgV)["active"], true);
  EXPECT_EQ(storedInt(d, "Mute_1"), json());
  EXPECT_EQ(storedInt(d, "Vibrate_1"), json());
  // A pause event at startup is allowed as long as it says unpaused; having none passes too.
  for (const json& e : eventsSince(d, 0, "audio.pause")) EXPECT_EQ(e["paused"], false) << e.dump();
}

TEST(SettingsE2E, MuteHoldsAcrossAReloadAndFromTheFirstFrameAfterARestart) {
  // The first run's folder holds the store, so it stays until the end.
  auto firstRun = std::make_unique<DriverProcess>();
  {
    DriverProcess& d = *firstRun;
    toPlayScene(d);
    openSettings(d);
    // Taken after the page is open, so the events of the click on the menu button stay out of the
    // slice.
    const std::size_t since = eventCount(d);
    send(d, {{"op", "click"}, {"path", kVolume}});
    EXPECT_EQ(storedInt(d, "Mute_1"), 1);
    const std::vector<json> after = eventsSince(d, since);
    // Fatal because the elements are indexed right below; a shorter list would be read out of
    // bounds.
    ASSERT_EQ(after.size(), 2u) << json(after).dump();
    EXPECT_EQ(after[0]["kind"], "audio.pause");
    EXPECT_EQ(after[0]["paused"], true);
    EXPECT_EQ(after[1]["kind"], "oneshot") << "one click, requested with the pause already set";
    EXPECT_EQ(d.find(kOffImg)["active"], false);

    // The game's own reload (retry) brings a fresh panel that restores the mute.
    send(d, {{"op", "call"}, {"component", "UIManager"}, {"method", "Retry"}});
    toPlayScene(d);
    d.step(1);
    EXPECT_EQ(d.find(kOffImg)["active"], false);
    EXPECT_EQ(send(d, {{"op", "get"}, {"path", "SettingsCanvas"}, {"component", "Settings"}, {"field", "isMute"}})["value"], true);
    EXPECT_EQ(d.finish(), 0);
  }
  // Starts with no extra options on the first run's preferences, so the mute can come from nowhere
  // but the store.
  DriverProcess d({}, firstRun->prefsFile());
  const long first = toPlayScene(d);
  // The mute is back in the play scene's first frame, before anything of the launch sounds.
  bool paused = false;
  // Walks the events from the launch on in recorded order. The first audio.pause must set the
  // pause in frame `first`; a sound recorded ahead of it finds `paused` still false and fails.
  for (const json& e : eventsSince(d, 0)) {
    if (e["kind"] == "audio.pause" && !paused) {
      EXPECT_EQ(e["paused"], true);
      EXPECT_EQ(e["frame"], first);
      paused = true;
    }
    const std::string kind = e["kind"].get<std::string>();
    if (kind == "oneshot" || kind == "music.play" || kind == "source.play") {
      EXPECT_TRUE(paused) << e.dump();
    }
  }
  EXPECT_TRUE(paused);
  EXPECT_EQ(d.find(kOffImg)["active"], false);

  // A second tap unmutes.
  openSettings(d);
  const std::size_t since = eventCount(d);
  send(d, {{"op", "click"}, {"path", kVolume}});
  EXPECT_EQ(storedInt(d, "Mute_1"), 0);
  EXPECT_EQ(d.find(kOffImg)["active"], true);
  const std::vector<json> after = eventsSince(d, since);
  // Muting gave two events, the pause and the click sound; unmuting gives the pause change alone.
  ASSERT_EQ(after.size(), 1u) << json(after).dump();
  EXPECT_EQ(after[0]["kind"], "audio.pause");
  EXPECT_EQ(after[0]["paused"], false);
}

// Starts a level, holds the finger down for 40 s of play and returns what was
// recorded meanwhile. With the seed fixed, obstacle hits fall on the same frames.
std::vector<json> playWithFingerDown(DriverProcess& d) {
  // The cursor comes before the Start click, so the events of that click are part of the returned
  // run as well.
  const std::size_t since = eventCount(d);
  send(d, {{"op", "click"}, {"name", "Start"}});
  send(d, {{"op", "pointer"}, {"held", true}});
  d.stepSeconds(40);
  return eventsSince(d, since);
}

// The sounds and effects of a run by frame: the trace of its hits, and of the
// lost level an obstacle brings (the music stops, the continue countdown ticks).
std::vector<std::string> hitTrace(const std::vector<json>& events) {
  // Vibrations and pause changes are left out so that runs with different switch settings can be
  // compared. A "oneshot" with clip "hit" in frame 120 becomes "120 oneshot hit"; events without a
  // clip use their object's name, or nothing.
  std::vector<std::string> trace;
  for (const json& e : events)
    if (e["kind"] != "vibrate" && e["kind"] != "audio.pause")
      trace.push_back(std::to_string(e["frame"].get<long>()) + " " + e["kind"].get<std::string>() + " " +
                      e.value("clip", e.value("object", "")));
  return trace;
}

const std::vector<std::string> kSeed = {"--seed", "3"};

TEST(SettingsE2E, VibrationSwitchStoresSamplesAndHoldsAfterARestart) {
  // A reference run with vibration on: the finger down meets an obstacle.
  std::vector<json> reference;
  {
    DriverProcess d(kSeed);
    toPlayScene(d);
    reference = playWithFingerDown(d);
  }
  std::size_t vibrations = 0;
  for (const json& e : reference) vibrations += e["kind"] == "vibrate";
  // Without a vibration in the reference, finding none in the later run would prove nothing about
  // the switch.
  ASSERT_GE(vibrations, 1u) << "the reference run must hit an obstacle";

  auto firstRun = std::make_unique<DriverProcess>();
  {
    DriverProcess& d = *firstRun;
    toPlayScene(d);
    openSettings(d);
    std::size_t since = eventCount(d);
    send(d, {{"op", "click"}, {"path", kVibrate}});
    // The stored 1 means vibration is off, the reverse of what the key suggests; the second click
    // stores 0 and turns it on again.
    EXPECT_EQ(storedInt(d, "Vibrate_1"), 1);
    EXPECT_EQ(d.find(kOffImgV)["active"], false);
    EXPECT_TRUE(eventsSince(d, since, "vibrate").empty());

    since = eventCount(d);
    send(d, {{"op", "click"}, {"path", kVibrate}});
    EXPECT_EQ(storedInt(d, "Vibrate_1"), 0);
    EXPECT_EQ(d.find(kOffImgV)["active"], true);
    // Switching vibration on gives one sample of it, while switching it off just above gives none.
    EXPECT_EQ(eventsSince(d, since, "vibrate").size(), 1u);

    send(d, {{"op", "click"}, {"path", kVibrate}});  // off again, for the restart
    EXPECT_EQ(d.finish(), 0);
  }
  // The seed has to equal the reference run's, and both runs must start playing after the same
  // number of steps: the traces contain frame numbers, so one extra step in either would make them
  // differ.
  DriverProcess d(kSeed, firstRun->prefsFile());
  toPlayScene(d);
  EXPECT_EQ(d.find(kOffImgV)["active"], false);
  EXPECT_EQ(send(d, {{"op", "get"}, {"path", "SettingsCanvas"}, {"component", "Settings"}, {"field", "IsVibrate"}})["value"], true);
  // The same play as the reference: the same hits, none of them vibrating.
  const std::vector<json> play = playWithFingerDown(d);
  EXPECT_EQ(hitTrace(play), hitTrace(reference));
  for (const json& e : play) EXPECT_NE(e["kind"], "vibrate") << e.dump();
  const std::size_t since = eventCount(d);
  // Calls the vibration directly as well, so the check does not depend on an obstacle being hit.
  send(d, {{"op", "call"}, {"component", "SoundManager"}, {"method", "playVibrate"}});
  EXPECT_TRUE(eventsSince(d, since, "vibrate").empty());
}

TEST(SettingsE2E, NamesAreCaseSensitiveAndTheLegalPagesOpenTheirAddresses) {
  DriverProcess d;
  toPlayScene(d);
  openSettings(d);
  std::size_t since = eventCount(d);
  // The switch object is called "volume". The capitalised name is accepted as a call but has to
  // change nothing: no event, no stored value.
  send(d, {{"op", "call"}, {"path", "SettingsCanvas"}, {"component", "Settings"}, {"method", "onButtonClick"}, {"args", {"Volume"}}});
  EXPECT_TRUE(eventsSince(d, since).empty());
  EXPECT_EQ(storedInt(d, "Mute_1"), json());

  struct Case {
    const char* button;
    const char* key;
  };
  for (const Case& c : {Case{"privacy", "privacyUrl"}, Case{"terms", "termsUrl"}}) {
    // Renewed for each button, so the slice holds this click's two events: the click sound, then
    // the opened address.
    since = eventCount(d);
    send(d, {{"op", "click"}, {"path", kPanel + "/" + c.button}});
    const std::vector<json> after = eventsSince(d, since);
    ASSERT_EQ(after.size(), 2u) << c.button << ": " << json(after).dump();
    EXPECT_EQ(after[0]["kind"], "oneshot") << c.button;
    EXPECT_EQ(after[1]["kind"], "open_url") << c.button;
    EXPECT_EQ(after[1]["url"], legalUrl(c.key)) << c.button;
  }
}

TEST(SettingsE2E, AboutTabSwitchesBetweenHowToPlayAndCredits) {
  DriverProcess d;
  toPlayScene(d);
  openSettings(d);
  const std::string tabs = kPanel + "/Tabs";
  const std::string about = kPanel + "/Pages/AboutPage";
  send(d, {{"op", "click"}, {"path", tabs + "/AboutTab"}});
  EXPECT_EQ(d.find(about)["active"], true);
  EXPECT_EQ(d.find(kPanel + "/Pages/SwitchesPage")["active"], false);
  EXPECT_EQ(d.find(tabs + "/AboutTab")["sprite"], "set_tab_active");
  EXPECT_EQ(d.find(tabs + "/SwitchesTab")["sprite"], "set_tab_idle");
  // Checked before the toggle is clicked, so the how-to panel going away below is the toggle's
  // doing and not the page's starting state.
  EXPECT_EQ(d.find(about + "/HowToPlay")["active"], true);
  send(d, {{"op", "click"}, {"path", about + "/ToggleRow/AboutToggle"}});
  EXPECT_EQ(d.find(about + "/HowToPlay")["active"], false);
  EXPECT_EQ(d.find(about + "/Credits")["active"], true);
  send(d, {{"op", "click"}, {"path", tabs + "/SwitchesTab"}});
  EXPECT_EQ(d.find(kPanel + "/Pages/SwitchesPage")["active"], true);
  EXPECT_EQ(d.find(about)["active"], false);
}

}  // namespace
