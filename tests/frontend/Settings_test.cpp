// The settings panel: start-up from the store, the button names, the sound
// switch over the global audio pause, the vibration switch and its hold on
// the game's vibrations, and the legal pages.
#include "frontend/Settings.h"

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "common/engine_fixture.h"
#include "engine/assets.h"
#include "engine/recorder.h"
#include "services/sdk/ServiceSettings.h"

namespace {

// The sound player and a menu (disabled: only its click clip matters here),
// and the panel with its two indicators.
const char* kPanelScene = R"({"objects":[
  {"id":"sound","name":"SoundManager","components":[{"type":"SoundManager","ButtonClick":"sound_click"}]},
  {"id":"ui","name":"UIManager","components":[{"type":"UIManager","enabled":false,"ButtonClick":"menu_click"}]},
  {"id":"panel","name":"SettingsCanvas","components":[{"type":"Settings","OffImg":"off","OffImgV":"offv"}],
   "children":[{"id":"page","name":"PageSetting","active":false,"children":[
     {"id":"off","name":"OffImg"},{"id":"offv","name":"OffImgV"}]}]}]})";

// Scene 0 holds the panel and scene 1 is empty. Loading a scene replaces its objects, so the panel
// pointer is good only until the next load and has to be looked up again afterwards.
class SettingsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    for (const char* clip : {"sound_click", "menu_click"}) engine.assets().add("clip", clip, {{"length", 0.1}});
    ServiceSettings s;
    // The two addresses differ, so a button that opened the wrong page would be caught.
    s.privacyUrl = "https://example.test/privacy";
    s.termsUrl = "https://example.test/terms";
    ServiceSettings::install(engine, s);
    // Scenes are numbered in the order they are added. The tests rely on 0 for the panel and 1 for
    // the bare scene, and a scene added later by a test becomes 2.
    addScene("panel", kPanelScene);
    addScene("bare", R"({"objects":[]})");
  }
  // Loads the panel scene and runs its first frame.
  void open() {
    // A failed assertion leaves open() but not the calling test, and panel then stays null.
    ASSERT_TRUE(start());
    step();
    panel = component<Settings>("SettingsCanvas");
    ASSERT_NE(panel, nullptr);
  }
  // Must read the object's own flag. Both indicators sit under PageSetting, which starts inactive,
  // so a check that included the parents would report them hidden whatever the switches did. The
  // name has to exist, as the result of find() is used unchecked.
  bool shown(const char* name) { return find(name)->activeSelf(); }
  // Lists every recorded event kind from index since on, in order, so a test can check both what
  // happened and what came first.
  std::vector<std::string> kinds(std::size_t since = 0) {
    std::vector<std::string> k;
    const auto& all = engine.recorder().events();
    for (std::size_t i = since; i < all.size(); ++i) k.push_back(all[i].kind);
    return k;
  }
  std::size_t eventCount() { return engine.recorder().events().size(); }
  std::size_t countOf(const char* kind, std::size_t since = 0) {
    return engine.recorder().ofKind(kind, since).size();
  }
  Settings* panel = nullptr;
};

TEST_F(SettingsTest, FreshStoreStartsUnmutedWithBothIndicatorsAndWritesNothing) {
  open();
  EXPECT_FALSE(panel->isMute);
  // IsVibrate reads the opposite way to its name: false means vibration is enabled, true means it
  // is switched off. The indicators are likewise visible while their feature is on.
  EXPECT_FALSE(panel->IsVibrate);
  EXPECT_TRUE(shown("OffImg"));
  EXPECT_TRUE(shown("OffImgV"));
  EXPECT_FALSE(engine.audio().paused());
  EXPECT_TRUE(engine.app().vibrationEnabled());
  // Empty stores show that start-up falls back to defaults without saving them.
  EXPECT_TRUE(engine.prefs().ints().empty());
  EXPECT_TRUE(engine.prefs().strings().empty());
}

TEST_F(SettingsTest, StartUpRestoresWhatTheStoreHolds) {
  struct Case {
    const char* id;
    int mute;     // -1: key absent
    int vibrate;  // -1: key absent
    bool wantMute, wantVibrateOff;
  };
  // Each row gives the stored values and the state expected after a load. The value 2 shows that
  // mute is compared with 1 and not merely tested for non-zero, and the rows with one key absent
  // show that the two settings are read independently.
  const Case cases[] = {
      {"muted", 1, -1, true, false},
      {"unmuted", 0, -1, false, false},
      {"only 1 reads as muted", 2, -1, false, false},
      {"vibration off without a mute key", -1, 1, false, true},
      {"vibration back on", 1, 0, true, false},
      {"both off", 1, 1, true, true},
  };
  open();
  for (const Case& c : cases) {
    // Without the deletes, a row with -1 would inherit the key left by the row before it.
    engine.prefs().deleteKey("Mute_1");
    engine.prefs().deleteKey("Vibrate_1");
    if (c.mute >= 0) engine.prefs().setInt("Mute_1", c.mute);
    if (c.vibrate >= 0) engine.prefs().setInt("Vibrate_1", c.vibrate);
    engine.audio().setPaused(!c.wantMute);  // the start-up must set it either way
    // Also preset to the wrong value: when vibration should end up off it is first enabled, and
    // the other way round. A start-up that left the flag alone would fail every row.
    engine.app().setVibrationEnabled(c.wantVibrateOff);
    // Reloading the scene creates a new panel that runs its start-up against the keys just
    // written, since prefs outlive a scene.
    engine.loadScene(0);
    step();
    panel = component<Settings>("SettingsCanvas");
    ASSERT_NE(panel, nullptr) << c.id;
    EXPECT_EQ(panel->isMute, c.wantMute) << c.id;
    EXPECT_EQ(panel->IsVibrate, c.wantVibrateOff) << c.id;
    EXPECT_EQ(engine.audio().paused(), c.wantMute) << c.id;
    EXPECT_EQ(engine.app().vibrationEnabled(), !c.wantVibrateOff) << c.id;
    EXPECT_EQ(shown("OffImg"), !c.wantMute) << c.id;
    EXPECT_EQ(shown("OffImgV"), !c.wantVibrateOff) << c.id;
    // The default of -1 matches the table's mark for an absent key, so this one comparison covers
    // both an unchanged value and a key that was never created.
    EXPECT_EQ(engine.prefs().getInt("Mute_1", -1), c.mute) << c.id << ": start-up writes nothing";
    EXPECT_EQ(engine.prefs().getInt("Vibrate_1", -1), c.vibrate) << c.id;
  }
}

TEST_F(SettingsTest, ButtonNamesAreExactAndClickBeforeAllButVolume) {
  struct Case {
    const char* id;
    const char* name;
    std::vector<std::string> wantKinds;  // recorded platform calls, in order
    int wantMute, wantVibrate;           // stored values, -1 for none
  };
  // An empty list of kinds means the name is ignored completely, without even a click. Only volume
  // records something ahead of its click, because it sets the pause first.
  const Case cases[] = {
      {"volume", "volume", {"audio.pause", "oneshot"}, 1, -1},
      {"vibrate", "vibrate", {"oneshot"}, -1, 1},
      {"privacy", "privacy", {"oneshot", "open_url"}, -1, -1},
      {"terms", "terms", {"oneshot", "open_url"}, -1, -1},
      {"capitalised", "Volume", {}, -1, -1},
      {"shouting", "VIBRATE", {}, -1, -1},
      {"trailing space", "terms ", {}, -1, -1},
      {"empty", "", {}, -1, -1},
      {"a menu name", "CloseS", {}, -1, -1},
  };
  open();
  for (const Case& c : cases) {
    engine.prefs().deleteKey("Mute_1");
    engine.prefs().deleteKey("Vibrate_1");
    // Every row starts from both features on. Otherwise the volume row would leave the panel muted
    // for the rows after it.
    panel->isMute = false;
    panel->IsVibrate = false;
    engine.audio().setPaused(false);
    // Taken after the reset, so that any event from setPaused() stays out of the row's list.
    const std::size_t since = eventCount();
    panel->onButtonClick(c.name);
    EXPECT_EQ(kinds(since), c.wantKinds) << c.id;
    for (const auto& shot : engine.recorder().ofKind("oneshot", since))
      EXPECT_EQ(shot.fields["clip"], "menu_click") << c.id << ": the click is the menu's clip";
    EXPECT_EQ(engine.prefs().getInt("Mute_1", -1), c.wantMute) << c.id;
    EXPECT_EQ(engine.prefs().getInt("Vibrate_1", -1), c.wantVibrate) << c.id;
  }
}

TEST_F(SettingsTest, SoundSwitchMutesThroughThePauseAndClicksOnlyWhileMuted) {
  open();
  std::size_t since = eventCount();
  panel->onButtonClick("volume");
  EXPECT_TRUE(panel->isMute);
  EXPECT_TRUE(engine.audio().paused());
  EXPECT_EQ(engine.prefs().getInt("Mute_1", -1), 1);
  EXPECT_FALSE(shown("OffImg"));
  const auto pause = engine.recorder().ofKind("audio.pause", since);
  ASSERT_EQ(pause.size(), 1u);
  EXPECT_EQ(pause[0].fields["paused"], true);
  EXPECT_EQ(kinds(since), (std::vector<std::string>{"audio.pause", "oneshot"})) << "the pause is set before the click";

  // A fresh mark, so the second press is judged apart from the first.
  since = eventCount();
  panel->onButtonClick("volume");
  EXPECT_FALSE(panel->isMute);
  EXPECT_FALSE(engine.audio().paused());
  EXPECT_EQ(engine.prefs().getInt("Mute_1", -1), 0);
  EXPECT_TRUE(shown("OffImg"));
  EXPECT_EQ(kinds(since), std::vector<std::string>{"audio.pause"}) << "no click on unmuting";
  // Mute_1 is the key in use, and the switch must not write this other one.
  EXPECT_FALSE(engine.prefs().hasKey("GameSound"));
}

TEST_F(SettingsTest, MuteHoldsAcrossSceneLoads) {
  open();
  panel->onButtonClick("volume");
  // The bare scene has no Settings component to set the pause again, so a pause that is still on
  // here was kept by the engine itself.
  engine.loadScene(1);  // a scene without the panel keeps the pause
  step();
  EXPECT_TRUE(engine.audio().paused());
  engine.loadScene(0);
  step();
  panel = component<Settings>("SettingsCanvas");
  EXPECT_TRUE(panel->isMute);
  EXPECT_TRUE(engine.audio().paused());
  EXPECT_FALSE(shown("OffImg"));
}

TEST_F(SettingsTest, VibrationSwitchStoresSamplesAndSilencesTheGamesVibrations) {
  open();
  SoundManager* player = SoundManager::instance.get();
  ASSERT_NE(player, nullptr);

  std::size_t since = eventCount();
  panel->onButtonClick("vibrate");
  EXPECT_TRUE(panel->IsVibrate);
  EXPECT_EQ(engine.prefs().getInt("Vibrate_1", -1), 1);
  EXPECT_FALSE(shown("OffImgV"));
  EXPECT_EQ(countOf("vibrate", since), 0u) << "switching off does not vibrate";

  // Tries both routes, through the sound player and straight through the app. Neither may record a
  // vibration, so the block has to apply to the app's own call too.
  player->playVibrate();
  engine.app().vibrate();
  EXPECT_EQ(countOf("vibrate", since), 0u) << "the game's vibrations are skipped while off";

  since = eventCount();
  panel->onButtonClick("vibrate");
  EXPECT_FALSE(panel->IsVibrate);
  EXPECT_EQ(engine.prefs().getInt("Vibrate_1", -1), 0);
  EXPECT_TRUE(shown("OffImgV"));
  EXPECT_EQ(countOf("vibrate", since), 1u) << "switching on plays one sample";
  // One more request after the sample brings the count since the mark to 2, which shows that the
  // game's vibrations work again.
  player->playVibrate();
  EXPECT_EQ(countOf("vibrate", since), 2u);
  EXPECT_FALSE(engine.prefs().hasKey("GameVibration"));
}

TEST_F(SettingsTest, LegalPagesOpenTheirAddressesOrSayWhatIsMissing) {
  open();
  std::size_t since = eventCount();
  panel->onButtonClick("privacy");
  panel->onButtonClick("terms");
  auto urls = engine.recorder().ofKind("open_url", since);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].fields["url"], "https://example.test/privacy");
  EXPECT_EQ(urls[1].fields["url"], "https://example.test/terms");

  // Replaces the addresses from SetUp with default settings, in which the privacy address is
  // missing.
  ServiceSettings::install(engine, ServiceSettings{});
  const std::size_t logBefore = engine.log().lines().size();
  since = eventCount();
  // Calls the handler directly. The press must open nothing and leave exactly one log line that
  // names the missing setting.
  panel->privacy();
  EXPECT_EQ(countOf("open_url", since), 0u);
  const auto lines = engine.log().since(logBefore);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("legal.privacyUrl"), std::string::npos) << lines[0];
}

TEST_F(SettingsTest, WithoutSoundPlayerOrMenuTheButtonsStillWork) {
  addScene("alone", R"({"objects":[{"id":"panel","name":"SettingsCanvas",
     "components":[{"type":"Settings","OffImg":"off"}],"children":[{"id":"off","name":"OffImg"}]}]})");
  // SetUp has already added scenes 0 and 1, so the scene added above is number 2. It has no
  // SoundManager or UIManager, and its panel has no vibration indicator either.
  ASSERT_TRUE(start(2));
  step();
  panel = component<Settings>("SettingsCanvas");
  ASSERT_NE(panel, nullptr);
  for (const char* name : {"volume", "vibrate", "privacy", "terms"}) panel->onButtonClick(name);
  // Counts from the start of the run, so no click was played at any point, while the switches and
  // links below still took effect.
  EXPECT_EQ(countOf("oneshot"), 0u);
  EXPECT_TRUE(panel->isMute);
  EXPECT_TRUE(panel->IsVibrate);
  EXPECT_EQ(countOf("open_url"), 2u);
}

}  // namespace
