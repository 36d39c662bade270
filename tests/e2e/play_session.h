#pragma once
// The real play scene over the driver, with the few moves the level-end
// tests share: reach the menu, start a level, read pages, labels and store
// values, and call the game's components by their reflected names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/driver_process.h"

namespace e2e_support {

using nlohmann::json;

inline const char* const kStart = "MenuCanvas/Menu/Start";
inline const char* const kMenuCoins = "MenuCanvas/coinPanel/MenuCoins";
inline const char* const kComplete = "LevelEndCanvas/LevelCompletePage";
inline const char* const kOffer = "LevelEndCanvas/PreLevelFail";
inline const char* const kContinue = "LevelEndCanvas/PreLevelFail/PreLevelFailPanel/ContinueButton";
inline const char* const kGameOver = "LevelEndCanvas/LevelFailPage";
inline const char* const kIngame = "HudCanvas/IngameUI";
inline const char* const kBronzePage = "BronzeCanvas/PuzzleGame";
inline const char* const kCardPuzzle = "FlipCardGame";
inline const char* const kCharacterPopup = "PopupCanvas/CharacterPopup";

class PlaySession {
 public:
  explicit PlaySession(std::vector<std::string> args = {}, std::filesystem::path prefsFile = {})
      : d_(std::move(args), std::move(prefsFile)) {}
  testing_support::DriverProcess& d() { return d_; }

  // Past boot and loading to the play scene's menu, the terms accepted.
  bool reachMenu(double limitSeconds = 20) {
    d_.send({{"op", "setpref"}, {"key", "Terms"}, {"int", 1}});
    for (double t = 0; t < limitSeconds; t += 0.25) {
      const json r = d_.stepSeconds(0.25);
      if (r.value("scene", "") == "menu" && active(kStart)) return true;
    }
    return false;
  }
  void setPref(const std::string& key, int v) { d_.send({{"op", "setpref"}, {"key", key}, {"int", v}}); }
  int pref(const std::string& key) {
    const json ints = d_.prefs()["ints"];
    return ints.contains(key) ? ints[key].get<int>() : 0;
  }
  // Stores values, then reloads the play scene so that it starts from them.
  bool restartWith(const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [key, v] : values) setPref(key, v);
    call("UIManager", "UIManager", "Retry");
    return reachMenu();
  }
  bool active(const std::string& path) {
    const json f = d_.find(path);
    return f.value("found", false) && f.value("activeInScene", false);
  }
  std::string text(const std::string& path) { return d_.find(path).value("text", std::string("?")); }
  json call(const std::string& path, const std::string& component, const std::string& method,
            json args = json::array()) {
    return d_.send({{"op", "call"}, {"path", path}, {"component", component}, {"method", method}, {"args", args}});
  }
  json get(const std::string& path, const std::string& component, const std::string& field) {
    return d_.send({{"op", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }
  void set(const std::string& path, const std::string& component, const std::string& field, const json& value) {
    d_.send({{"op", "set"}, {"path", path}, {"component", component}, {"field", field}, {"value", value}});
  }
  bool click(const std::string& path) { return d_.click(path).value("ok", false); }
  void step(double seconds) { d_.stepSeconds(seconds); }
  int price(int level) { return get("LevelManager", "LevelManager", "Levels[" + std::to_string(level) + "].Price"); }
  int target(int level) {
    return get("LevelManager", "LevelManager", "Levels[" + std::to_string(level) + "].TargetScore");
  }
  bool start() {
    if (!click(kStart)) return false;
    d_.step(1);
    return true;
  }
  // The two reports the belt delivers a moment after its contacts: a stone's
  // failure and the checker box's verdict, called on a real belt item.
  void stoneReport() { call("Pool/Stone", "BeltObject", "InvokeLevelFail"); }
  void checkerReport() { call("Pool/Stone", "BeltObject", "InvokeCheckerBoxFunction"); }
  // The score the checker box needs to win the level being played.
  void reachTarget(int level) { set("UIManager", "UIManager", "Score", target(level)); }

 private:
  testing_support::DriverProcess d_;
};

}  // namespace e2e_support
