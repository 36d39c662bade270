// SoundManager: silent while the sound switch is off (stopping still works),
// first one wins and survives scene loads.
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/assets.h"
#include "engine/recorder.h"
#include "state/GameManager.h"

namespace {

// Both scenes embed this same object, so loading the second brings a rival copy. The timer and the
// music have a source each, and the one with the "music" role is recorded as music.play and
// music.stop, the other as source.play and source.stop.
const char* kPlayer = R"({"id":"sound","name":"SoundManager","components":[{"type":"SoundManager",
   "efxSource":"efx","Music":"music","btnSfx":"splash","timeSfx":"tick","ButtonClick":"click","BackClick":"back"}],
   "children":[{"id":"efx","name":"Efx","components":[{"type":"AudioSource"}]},
               {"id":"music","name":"Music","components":[{"type":"AudioSource","role":"music"}]}]})";

class SoundManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    for (const char* clip : {"splash", "tick", "click", "back", "song"}) engine.assets().add("clip", clip, {{"length", 0.2}});
    // Three different, non-zero coordinates, so a shot played at the origin or with swapped axes
    // would fail the position check. Being added first, this scene has index 0 and the other index
    // 1.
    addScene("one", std::string(R"({"objects":[{"id":"cam","tag":"MainCamera","position":[4,5,6],"components":[{"type":"Camera"}]},)") +
                        kPlayer + "]}");
    addScene("two", std::string(R"({"objects":[)") + kPlayer + "]}");
    ASSERT_TRUE(start());
    step();
    // A raw pointer is enough for the whole test, as the first player outlives a scene load.
    player = SoundManager::instance.get();
    ASSERT_NE(player, nullptr);
  }
  // The kinds in the order they were recorded, so a test can compare a whole sequence at once.
  std::vector<std::string> kinds() {
    std::vector<std::string> k;
    for (const auto& e : engine.recorder().events()) k.push_back(e.kind);
    return k;
  }
  const engine::AudioClip* clip(const char* name) { return engine.assets().get<engine::AudioClip>(name); }
  SoundManager* player = nullptr;
};

TEST_F(SoundManagerTest, OneShotsPlayAtTheCameraWithTheirVolume) {
  player->PlaySingle(clip("song"), 0.4f);
  player->PlaySplash();
  player->Button();
  player->BackClicked();
  player->PlaySingle(nullptr, 1);  // nothing, and nothing reported
  const auto shots = engine.recorder().ofKind("oneshot");
  // Five calls were made; the count of four proves that the null clip left no event.
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].fields["clip"], "song");
  // Compared as floats, because 0.4f has no exact decimal value to match.
  EXPECT_FLOAT_EQ(shots[0].fields["volume"].get<float>(), 0.4f);
  EXPECT_EQ(shots[0].fields["position"], nlohmann::json::array({4.0, 5.0, 6.0}));
  EXPECT_EQ(shots[1].fields["clip"], "splash");
  EXPECT_EQ(shots[2].fields["clip"], "click");
  EXPECT_EQ(shots[3].fields["clip"], "back");
  EXPECT_EQ(logText(), "");
}

TEST_F(SoundManagerTest, SoundOffSilencesStartsButNotStops) {
  player->PlayMusic(clip("song"), 0.7f);
  player->PlayTimerSound();
  // Switched off only after music and timer have started, so there is something that must go on
  // playing and something left to stop.
  GameManager::Sound(false);
  const std::size_t before = engine.recorder().events().size();
  player->PlayMusic(clip("tick"), 1);
  player->PlaySingle(clip("click"), 1);
  player->PlayTimerSound();
  // Three starts were asked for in between; an unchanged count covers events of every kind, not
  // just one-shots.
  EXPECT_EQ(engine.recorder().events().size(), before);
  // The refused call asked for "tick", so the old clip shows that the source was left alone, not
  // merely kept from playing.
  EXPECT_EQ(player->Music->clip, clip("song"));  // the old music goes on
  EXPECT_TRUE(player->Music->isPlaying());
  player->StopMusic();
  player->StopTimerSound();
  EXPECT_FALSE(player->Music->isPlaying());
  // Stopping also takes the clip off the source, which isPlaying alone would not reveal.
  EXPECT_EQ(player->Music->clip, nullptr);
  EXPECT_EQ(player->efxSource->clip, nullptr);
  // Two starts from before the switch and two stops from after it; a start that slipped through
  // would stand between them.
  const std::vector<std::string> want = {"music.play", "source.play", "music.stop", "source.stop"};
  EXPECT_EQ(kinds(), want);
}

TEST_F(SoundManagerTest, MusicLoopsAtTheGivenVolume) {
  player->PlayMusic(clip("song"), 0.7f);
  const auto plays = engine.recorder().ofKind("music.play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].fields["clip"], "song");
  EXPECT_FLOAT_EQ(plays[0].fields["volume"].get<float>(), 0.7f);
  EXPECT_EQ(plays[0].fields["loop"], true);
  player->PlayTimerSound();
  EXPECT_EQ(engine.recorder().ofKind("source.play")[0].fields["clip"], "tick");
  // The timer sound has to repeat until StopTimerSound, so its source loops like the music.
  EXPECT_TRUE(player->efxSource->loop);
}

TEST_F(SoundManagerTest, TheFirstPlayerSurvivesLoadsAndLaterCopiesRemoveThemselves) {
  // The reference is taken before the load, as it can tell afterwards whether the object still
  // lives; the raw pointer cannot.
  engine::Ref<engine::SceneObject> first(&player->object());
  engine.loadScene(1);
  // Gives the copy from the second scene time to remove itself before the players are counted.
  step(2);
  EXPECT_EQ(SoundManager::instance.get(), player);
  EXPECT_TRUE(first);
  int players = 0;
  engine.world().forEachObject([&](engine::SceneObject& o) {
    // The comparison adds 1 for each object that carries the component and 0 for the rest.
    players += o.getComponent<SoundManager>() != nullptr;
    return true;
  });
  EXPECT_EQ(players, 1);
  // Shows that the survivor still works after the load, beyond merely being present.
  player->playVibrate();
  EXPECT_EQ(engine.recorder().ofKind("vibrate").size(), 1u);
}

}  // namespace
