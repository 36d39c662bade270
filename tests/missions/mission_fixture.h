/*
 * Builds a small play scene as JSON text and gives tests helpers to drive and read it. SetUp only
 * registers the clips and the scene; the trackers do not run until a test calls load(). Progress
 * and claims must therefore be stored before load() to be seen at start-up. Calling load() again
 * reloads the scene while the engine and its preferences live on, which is how tests check what
 * survives. The helpers find objects by the ids trackerJson composes, so both must use the same
 * naming.
 */
#pragma once
// The least play scene the mission trackers need: the sound player, the
// menu controller with its coin label, confetti and missions page, the
// menu's coin flight, and the three trackers with two records each. The
// trackers come before UIManager, as in the game, so a waiting claim opens
// the missions page.
#include <string>

#include "common/engine_fixture.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "flow/UIManager.h"
#include "missions/Missions.h"
#include "missions/MissionsCoinPot.h"
#include "missions/MissionsFruits.h"
#include "state/GameManager.h"

namespace testing_support {

// Returns a tracker object with its label, price, bar and claim button as children, named "T" +
// key + part, for example TPotsBar. The claim button starts inactive and calls Oncomplete on the
// tracker. The extra text lands inside the component's braces, so it must begin with a comma.
// Nothing is escaped: quotes in an argument would break the JSON.
inline std::string trackerJson(const std::string& key, const std::string& type, const std::string& listField,
                               const std::string& records, const std::string& extra = "") {
  const std::string p = "T" + key;
  return R"({"id":")" + key + R"(","components":[{"type":")" + type + R"(",")" + listField + R"(":)" + records +
         R"(,"MissionText":")" + p + R"(Text","FillImages":")" + p + R"(Bar","Claimbutton":")" + p +
         R"(Claim","OncompleteOff":")" + p + R"(Progress","PriceText":")" + p + R"(Price","FinishedText":"All done )" +
         key + "\"" + extra + R"(}],
     "children":[
       {"id":")" + p + R"(Text","components":[{"type":"Label"}]},
       {"id":")" + p + R"(Price","components":[{"type":"Label"}]},
       {"id":")" + p + R"(Progress","children":[{"id":")" + p + R"(Bar","components":[{"type":"Image","fillAmount":0.25}]}]},
       {"id":")" + p + R"(Claim","active":false,"position":[100,200,0],"components":[{"type":"Button","onClick":[{"target":")" +
         key + R"(","component":")" + type + R"(","method":"Oncomplete"}]}]}]})";
}

// Makes one entry of a tracker's record list. The fruit is written for every mission type; the
// level and pot records here just keep the default.
inline std::string missionRecord(const char* text, int price, const char* type, int required, const char* fruit = "Apple") {
  return R"({"MissionToShow":")" + std::string(text) + R"(","Price":)" + std::to_string(price) +
         R"(,"missionGoal":{"missionType":")" + type + R"(","RequiredAmount":)" + std::to_string(required) +
         R"(},"type":")" + fruit + "\"}";
}

class MissionsTest : public EngineTest {
 protected:
  void SetUp() override {
    for (const char* clip : {"click", "back"}) engine.assets().add("clip", clip, {{"length", 0.1}});
    // Each list has two records whose second goal is one above the first, so a test can meet the
    // first alone or both at once. The tests' kTrackers table repeats these values.
    const std::string levels = "[" + missionRecord("Complete 5 levels", 50, "Clevels", 5) + "," +
                               missionRecord("Complete 6 levels", 60, "Clevels", 6) + "]";
    const std::string pots = "[" + missionRecord("Smash 3 pots", 30, "Cpot", 3) + "," +
                             missionRecord("Smash 4 pots", 40, "Cpot", 4) + "]";
    const std::string fruits = "[" + missionRecord("Smash 2 potatoes", 20, "Coins", 2, "Potato") + "," +
                               missionRecord("Smash 3 potatoes", 25, "Coins", 3, "Potato") + "]";
    std::string coins;
    // The ids must match the AllCoins list of the flight component below.
    for (int k = 0; k < 8; ++k)
      coins += std::string(k ? "," : "") + R"({"id":"coin)" + std::to_string(k) + R"(","active":false})";
    addScene("play", R"({"objects":[
      {"id":"sound","components":[{"type":"SoundManager","ButtonClick":"click","BackClick":"back"}]},
      {"id":"flight","components":[{"type":"CoinAnim","Target":"MenuCoins","AllCoins":["coin0","coin1","coin2","coin3","coin4","coin5","coin6","coin7"]}],
       "children":[)" + coins + R"(]},
      )" + trackerJson("Level", "Missions", "_missions_1", levels) + "," +
                         trackerJson("Pots", "MissionsCoinPot", "_missions_1", pots) + "," +
                         trackerJson("Fruits", "MissionsFruits", "_missions_2", fruits, R"(,"TP":"Potato")") + R"(,
      {"id":"MenuCoins","position":[400,900,0],"components":[{"type":"Label"}]},
      {"id":"Confetti","components":[{"type":"ParticleSystem"}]},
      {"id":"PageMissions","active":false},
      {"id":"UIManager","components":[{"type":"UIManager","TotalCoins":"MenuCoins","Confetti":"Confetti","PageMissions":"PageMissions"}]}
    ]})");
  }

  // Loads (or reloads) the play scene and runs its start-ups.
  void load() {
    // The engine starts once; later calls reload scene 0. A failed ASSERT leaves only this helper,
    // not the calling test.
    if (!started_) {
      ASSERT_TRUE(start());
      started_ = true;
    } else {
      engine.loadScene(0);
    }
    step();
  }

  // Asks for the shared base type, so one helper serves all three tracker components.
  MissionTracker* tracker(const std::string& key) { return component<MissionTracker>(key); }
  std::string text(const std::string& id) {
    // A missing label yields a text naming its id, so the comparison fails readably instead of
    // crashing on null.
    engine::Label* l = component<engine::Label>(id);
    return l ? l->text : "<no label " + id + ">";
  }
  // A missing object counts as inactive.
  bool active(const std::string& id) {
    engine::SceneObject* o = find(id);
    return o && o->activeSelf();
  }
  float fill(const std::string& key) { return component<engine::Image>("T" + key + "Bar")->fillAmount(); }
  // The claim control and the progress view replace each other, so both halves must hold.
  bool claimShown(const std::string& key) { return active("T" + key + "Claim") && !active("T" + key + "Progress"); }
  bool pressClaim(const std::string& key) { return component<engine::Button>("T" + key + "Claim")->click(); }
  bool missionDone() { return UIManager::Instance && UIManager::Instance->isMissionDone; }
  // The default of -1 tells a key that was never stored from a claim cleared to 0.
  int claimKey(const char* key) { return engine.prefs().getInt(key, -1); }

 private:
  bool started_ = false;
};

}  // namespace testing_support
