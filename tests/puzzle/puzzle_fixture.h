#pragma once
// The least puzzle scene: a manager on a canvas root, a 480 x 480 grid area
// with the card parent at its centre, the size slider (2 to 6) and labels,
// the claim control (hidden) and the countdown display, a sound player and a
// switched-off spawner that only lends its tap clip. Resets the grid size
// the puzzle keeps for the whole run, so no test leaks it into the next.
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "puzzle/Card.h"
#include "puzzle/CardGameManager.h"

namespace puzzle_testing {

inline std::string puzzleScene(int pictureCount) {
  std::string sprites;
  for (int i = 0; i < pictureCount; ++i) sprites += (i ? ",\"face" : "\"face") + std::to_string(i) + "\"";
  return R"({"objects":[
    {"id":"cam","name":"Camera","tag":"MainCamera","components":[{"type":"Camera"}]},
    {"id":"sound","name":"SoundManager","components":[{"type":"SoundManager"}]},
    {"id":"play","name":"GamePlayManager","components":[{"type":"GamePlayManager","enabled":false,"popup":"pop"}]},
    {"id":"root","name":"Puzzle",
     "components":[{"type":"Canvas"},{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},
       {"type":"_CardGameManager","cardTemplate":"template:card","cardList":"list","cardBack":"back",
        "sprites":[)" + sprites + R"(],"panel":"grid","info":"info","sizeLabel":"sizeLabel",
        "sizeSlider":"slider","timeLabel":"clock","ClaimButton":"claim","timer":"timer"}],
     "children":[
       {"id":"grid","name":"Grid","components":[{"type":"RectTransform","size":[480,480]}],
        "children":[{"id":"list","name":"cardList","components":[{"type":"RectTransform","size":[0,0]}]}]},
       {"id":"info","name":"Info"},
       {"id":"sizeLabel","name":"SizeLabel","components":[{"type":"RectTransform"},{"type":"Label","text":"3 X 3"}]},
       {"id":"slider","name":"Slider","components":[{"type":"RectTransform"},
         {"type":"Slider","minValue":2,"maxValue":6,"value":3,
          "onValueChanged":[{"target":"root","component":"_CardGameManager","method":"SetGameSize"}]}]},
       {"id":"clock","name":"Clock","components":[{"type":"RectTransform"},{"type":"Label","text":""}]},
       {"id":"claim","name":"Claim","active":false},
       {"id":"timer","name":"Timer"}
     ]}
  ]})";
}

inline const char* kCardTemplate = R"({"id":"card","name":"Card","components":[
    {"type":"RectTransform","size":[140,140]},
    {"type":"Image","sprite":"back"},
    {"type":"Button","onClick":[{"target":"card","component":"_Card","method":"CardBtn"}]},
    {"type":"_Card","img":"card"}]})";

class PuzzleTest : public testing_support::EngineTest {
 protected:
  static constexpr int kDefaultPictures = 18;

  PuzzleTest() { CardGameManager::gameSize = 3; }
  ~PuzzleTest() override { CardGameManager::gameSize = 3; }

  // Loads the scene; the first game starts 0.5 s after the first frame.
  void load(int pictureCount = kDefaultPictures) {
    engine.assets().add("clip", "pop", {{"length", 0.1}});
    engine.assets().add("sprite", "back", {{"shape", "roundrect"}});
    for (int i = 0; i < pictureCount; ++i) engine.assets().add("sprite", "face" + std::to_string(i), {{"shape", "star"}});
    addTemplate("card", kCardTemplate);
    addScene("puzzle", puzzleScene(pictureCount));
    ASSERT_TRUE(start());
    step();
    manager = CardGameManager::Instance.get();
    ASSERT_NE(manager, nullptr);
  }
  // Through the delayed start: the faces are up, the opening has not begun.
  void runUntilDealt() {
    stepSeconds(CardGameManager::kStartDelaySeconds);
    ASSERT_TRUE(manager->gameStart) << logText();
  }
  // Through the opening: every card face down and still.
  void runUntilFacesDown() {
    runUntilDealt();
    stepSeconds(1.0f);
    for (Card* c : cards()) ASSERT_FALSE(c->flipped || c->turning) << "card " << c->id;
  }

  std::vector<Card*> cards() const {
    std::vector<Card*> out;
    for (const auto& r : manager->cards) out.push_back(r.get());
    return out;
  }
  Card* card(int id) const { return manager->cards.at(static_cast<std::size_t>(id)).get(); }
  // Ids of two cards with different pictures, or of two with the same one.
  std::pair<int, int> pairWith(bool samePicture) const {
    const auto all = cards();
    for (std::size_t a = 0; a < all.size(); ++a)
      for (std::size_t b = a + 1; b < all.size(); ++b)
        if ((all[a]->spriteID == all[b]->spriteID) == samePicture) return {all[a]->id, all[b]->id};
    return {-1, -1};
  }
  bool tap(int id) { return card(id)->object().getComponent<engine::Button>()->click(); }
  std::size_t tapSounds() { return engine.recorder().ofKind("oneshot").size(); }

  CardGameManager* manager = nullptr;
};

}  // namespace puzzle_testing
