/*
 * Builds the small scene that the flow tests run in and gives them short ways to read its state.
 * The scene text is left open at the end of its object list, so build() can append a test's own
 * objects before closing it. Clips and sprites are registered under the same names the scene
 * refers to, and scenes are added before the engine starts. After that, tests act through the
 * UIManager and GamePlayManager singletons and look at the result by object name, or through the
 * recorder's event list for sounds that were played.
 */
#include "flow/flow_fixture.h"

#include "engine/recorder.h"
#include "engine/ui.h"

namespace flow_testing {
namespace {

// Record 0: Price 25, no bronze. Record 1: Price 50, bronze. Record 2:
// Price 80, bronze, opens the flip-card panel. Record 3: Price 120, bronze.
const char* kScene = R"({"objects":[
  {"id":"cam","name":"Main Camera","tag":"MainCamera","position":[0,6,-10],"components":[{"type":"Camera"}]},
  {"id":"pose","name":"LCtarget","position":[3,2,1],"rotation":[10,20,0]},
  {"id":"sound","name":"SoundManager","components":[{"type":"SoundManager","efxSource":"efx","Music":"music",
     "timeSfx":"tick","ButtonClick":"sm_click","BackClick":"sm_back"}],
   "children":[{"id":"efx","name":"Efx","components":[{"type":"AudioSource"}]},
               {"id":"music","name":"Music","components":[{"type":"AudioSource","role":"music"}]}]},
  {"id":"levels","name":"LevelManager","components":[{"type":"LevelManager","Levels":[
     {"TargetScore":10,"Price":25,"TotalObjects":5,"Min":1,"Max":1,"Unlocked":"pic1"},
     {"TargetScore":10,"Price":50,"TotalObjects":5,"Min":1,"Max":1,"isBronzeAvailable":true,"Unlocked":"pic2"},
     {"TargetScore":10,"Price":80,"TotalObjects":5,"Min":1,"Max":1,"isBronzeAvailable":true,"isFlipCardGameAvailable":true,"Unlocked":"pic3"},
     {"TargetScore":10,"Price":120,"TotalObjects":5,"Min":1,"Max":1,"isBronzeAvailable":true}]}]},
  {"id":"gpm","name":"GamePlayManager","components":[{"type":"GamePlayManager","_levelmanager":"levels",
     "Players":["p0","p1"],"PowerUpEffect":["fx0","fx1"],"FlipCardGame":"flip",
     "PreLC":"prelc","PostLC":"postlc","CoinFall":"coinfall","popup":"popup","UnlockSound":"unlocksnd",
     "Potion":"potion","CountLC":"countlc","CountTicks":["cnt0","cnt1","cnt2"],"PreLC2":"prelc2","Grinder":"grinder",
     "IngameMusic":"ingame","UImusic":"uimusic"}]},
  {"id":"p0","name":"Player0","components":[{"type":"Animator"}]},
  {"id":"p1","name":"Player1","active":false,"components":[{"type":"Animator"}]},
  {"id":"fx0","name":"PowerFx0","active":false},
  {"id":"fx1","name":"PowerFx1","active":false},
  {"id":"flip","name":"FlipCardGame","active":false},
  {"id":"shopobj","name":"Shop","components":[{"type":"Shop","Players":["sm0","sm1"]}]},
  {"id":"sm0","name":"ShowroomModel0","active":false},
  {"id":"sm1","name":"ShowroomModel1","active":false},
  {"id":"theme0","name":"Decor0","active":false},
  {"id":"theme1","name":"Decor1","active":false},
  {"id":"theme2","name":"Decor2","active":false},
  {"id":"theme3","name":"Decor3","active":false},
  {"id":"ui","name":"UIManager","components":[{"type":"UIManager",
     "Menu":"menu","pageShop":"pshop","PageMissions":"pmissions","PageSetting":"psettings","Terms":"terms",
     "coinPanel":"coinpanel","IngameUI":"hud","BeltAnim":null,"LevelText":"leveltext","LevelText_2":"leveltext2",
     "TotalCoins":"coins","shop":"shopobj",
     "ScoreBooster":"booster","ScoreX":"scorex","ScoreFillImage":"progress","ScoreLbl":"scorelbl",
     "Appreciation":"praise","PowerupFill":"powerfill","MainMenuFill":"menufill","powerUPbtn":"powerbtn",
     "PowerupRays":"rays","scoreUI":"countup",
     "LCtitle":"lctitle","LevelCompletePage":"lcpage","LCPanel":"lcpanel","LC":"lc","Coins":"lccoins",
     "BGprelevel":"bgpre","BGpostLevel":"bgpost","FadeImage":"fade","Camera":"cam","LCtarget":"pose",
     "Confetti":"confetti","star":["star0","star1","star2"],"Bronze":"bronze","PuzzleGame":"puzzle",
     "CharacterPopup":"charpopup","UnlockedPopupPage":"unlockpage","UnlockedImage":"unlockimg",
     "LevelFailPage":"failpage","LFComplete":"lfimg","LFcharacters":["lf0","lf1"],"PreLevelFail":"prefail",
     "continueText":"continue","adTimerImage":"adtimer","NothanksBtn":"nothanks",
     "Themes":["theme0","theme1","theme2","theme3"],"ThemeName":["Meadow","Desert","Snow","Night"],
     "ThemeNameText":"themename","ThemeImage":["th0","th1","th2","th3"],"Themeimage":"themeimg",
     "ThemePrices":[0,50,100,150],"ThemePopup":"themepopup","ThemeBuy":"themebuy","ThemeBuyButton":"themebuy",
     "Selected":"selected",
     "ButtonClick":"click","UnlockItem":"unlockitem","CoinsAnim":"coinsanim","LevelFail":"fail"}]},
  {"id":"menu","name":"Menu"},
  {"id":"pshop","name":"PageShop","active":false},
  {"id":"pmissions","name":"PageMissions","active":false},
  {"id":"psettings","name":"PageSetting","active":false},
  {"id":"terms","name":"Terms","active":false},
  {"id":"coinpanel","name":"CoinPanel"},
  {"id":"hud","name":"IngameUI","active":false},
  {"id":"leveltext","name":"LevelText","components":[{"type":"Label"}]},
  {"id":"leveltext2","name":"LevelText2","components":[{"type":"Label"}]},
  {"id":"coins","name":"MenuCoins","components":[{"type":"Label"}]},
  {"id":"booster","name":"Booster","components":[{"type":"Image","fillAmount":0.5}]},
  {"id":"scorex","name":"ScoreX","components":[{"type":"Label","text":"x1"}]},
  {"id":"progress","name":"Progress","components":[{"type":"Image","fillAmount":0}]},
  {"id":"scorelbl","name":"ScoreLbl","components":[{"type":"Label"}]},
  {"id":"praise","name":"Praise","active":false},
  {"id":"powerfill","name":"PowerFill","components":[{"type":"Image"}]},
  {"id":"menufill","name":"MenuFill","components":[{"type":"Image"}]},
  {"id":"powerbtn","name":"PowerButton","components":[{"type":"Button",
     "onClick":[{"target":"ui","component":"UIManager","method":"ActivatePowerUp"}]},
     {"type":"TweenScale","enabled":false,"loop":true,"duration":0.4,"endScale":[1.2,1.2,1]},
     {"type":"TweenRotate","enabled":false,"loop":true,"duration":0.6,"endRotation":10}]},
  {"id":"rays","name":"Rays"},
  {"id":"countup","name":"CountUp","components":[{"type":"Label"}]},
  {"id":"lctitle","name":"LCtitle","components":[{"type":"Label"}]},
  {"id":"lcpage","name":"LevelCompletePage","active":false},
  {"id":"lcpanel","name":"LCPanel"},
  {"id":"lc","name":"LC","active":false},
  {"id":"lccoins","name":"LCCoins","active":false},
  {"id":"bgpre","name":"BGpre","active":false},
  {"id":"bgpost","name":"BGpost","active":false},
  {"id":"fade","name":"Fade","active":false},
  {"id":"confetti","name":"Confetti","components":[{"type":"ParticleSystem"}]},
  {"id":"star0","name":"Star0","active":false},
  {"id":"star1","name":"Star1","active":false},
  {"id":"star2","name":"Star2","active":false},
  {"id":"bronze","name":"BronzeBadge","active":false},
  {"id":"puzzle","name":"PuzzleGame","active":false},
  {"id":"charpopup","name":"CharacterPopup","active":false},
  {"id":"unlockpage","name":"UnlockPage","active":false},
  {"id":"unlockimg","name":"UnlockImage","components":[{"type":"Image"}]},
  {"id":"failpage","name":"LevelFailPage","active":false},
  {"id":"lfimg","name":"LFComplete","components":[{"type":"Image"}]},
  {"id":"prefail","name":"PreLevelFail","active":false},
  {"id":"continue","name":"Continue","components":[{"type":"Label"}]},
  {"id":"adtimer","name":"AdTimer","components":[{"type":"Image"}]},
  {"id":"nothanks","name":"NoThanks","active":false},
  {"id":"themename","name":"ThemeName","components":[{"type":"Label"}]},
  {"id":"themeimg","name":"ThemeImage","components":[{"type":"Image"}]},
  {"id":"themepopup","name":"ThemePopup","active":false},
  {"id":"themebuy","name":"ThemeBuyButton","components":[{"type":"Button","interactable":false}]},
  {"id":"themebtn0","name":"Theme0","position":[10,0,0]},
  {"id":"themebtn2","name":"Theme2","position":[30,5,0]},
  {"id":"selected","name":"Selected","position":[1,1,0]})";

}  // namespace

// Registers assets and scenes but does not start the engine, so a test can still set prefs or
// install services between build() and start(). Tests that need no such preparation use
// startScene() instead.
void FlowTest::build(const std::string& extraObjects) {
  // These are the clip names that the SoundManager, GamePlayManager and UIManager entries in the
  // scene refer to. A clip newly named in the scene has to be added here as well. The same names
  // come back from oneShots(), so tests compare against them directly.
  for (const char* clip : {"tick",      "sm_click", "sm_back", "prelc", "postlc",     "coinfall",  "popup",
                           "unlocksnd", "potion",   "countlc", "cnt0",  "cnt1",       "cnt2",      "prelc2",
                           "grinder",   "ingame",   "uimusic", "click", "unlockitem", "coinsanim", "fail"})
    engine.assets().add("clip", clip, {{"wave", "sine"}, {"length", 0.2}});
  // Covers the Unlocked pictures of the first three level records, the two fail characters and the
  // four theme images. The fourth record names no picture, which is why there is no pic4.
  for (const char* sprite : {"pic1", "pic2", "pic3", "lf0", "lf1", "th0", "th1", "th2", "th3"})
    engine.assets().add("sprite", sprite, {{"shape", "rect"}, {"size", {64, 48}}});
  std::string scene = kScene;
  // The comma goes in only when something follows it, because a trailing comma would make the JSON
  // invalid. The caller's text must therefore not begin or end with a comma of its own.
  if (!extraObjects.empty()) scene += "," + extraObjects;
  // Closes the object list and the outer object, both of which kScene leaves open.
  scene += "]}";
  // The order of these two calls sets the scene indices: the play scene is 0 and the empty one is
  // 1. Swapping them would make start() open the empty scene.
  addScene("play", scene);
  // An empty scene is enough here, as it only has to exist as a place to go when the flow leaves
  // the play scene.
  addScene("next", R"({"objects":[]})");
}

// The fatal assertions end this function only, not the test that called it. A test that goes on
// after a failure here would dereference null singletons in ui() and spawner(), so the first
// reported failure is the one to read.
void FlowTest::startScene(const std::string& extraObjects) {
  build(extraObjects);
  ASSERT_TRUE(start());
  // One frame lets the components run their start-up code, which sets the singletons checked below
  // and reads the prefs.
  step();
  ASSERT_NE(UIManager::Instance.get(), nullptr);
  ASSERT_NE(GamePlayManager::Instance.get(), nullptr);
}

// Reads the object's own active flag and ignores its parents, so a child switched on inside a
// hidden page still counts as shown. A missing name is reported as a test failure and gives false
// instead of crashing.
bool FlowTest::isShown(const std::string& name) {
  engine::SceneObject* o = find(name);
  EXPECT_NE(o, nullptr) << name;
  return o && o->activeSelf();
}

// A missing object or label adds a failure carrying the name and returns an empty string. Because
// an empty label returns the same value, the recorded failure is what tells the two apart.
std::string FlowTest::text(const std::string& name) {
  engine::Label* l = component<engine::Label>(name);
  EXPECT_NE(l, nullptr) << name;
  return l ? l->text : "";
}

// Returns -1 when the image is missing, since 0 is a real reading: Progress starts at 0 and
// Booster at 0.5. The failure is recorded as well, and the test carries on.
float FlowTest::fill(const std::string& name) {
  engine::Image* i = component<engine::Image>(name);
  EXPECT_NE(i, nullptr) << name;
  return i ? i->fillAmount() : -1.f;
}

// Keeps the order in which the sounds were played, with repeats. Pass an eventCount() taken before
// the action to see only what the action caused: with 5 events recorded beforehand, since is 5 and
// reading starts at the sixth. If nothing was recorded after that point, the result is empty.
std::vector<std::string> FlowTest::oneShots(std::size_t since) {
  std::vector<std::string> clips;
  const auto& events = engine.recorder().events();
  // The index counts events of all kinds, not just one-shots, which is why it matches
  // eventCount(). An event without a clip field still adds an entry, as an empty string, so the
  // number of sounds stays right.
  for (std::size_t i = since; i < events.size(); ++i)
    if (events[i].kind == "oneshot") clips.push_back(events[i].fields.value("clip", ""));
  return clips;
}

}  // namespace flow_testing
