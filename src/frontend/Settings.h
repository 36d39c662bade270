#pragma once
// The settings panel: the sound switch (the engine's global audio pause),
// the vibration switch, and the privacy-policy and terms-of-use pages. Its
// buttons all call onButtonClick with their own name. It sits on an object
// that is active when the scene loads and restores both switches when it is
// created, so a stored mute holds from the scene's first frame, before any
// music of that scene starts, even while the page itself is hidden.
//
// Stored under "Mute_1" and "Vibrate_1" (1 or 0); the master switches
// "GameSound" and "GameVibration" of GameManager are never touched here.
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class Settings : public engine::Component {
  SB_COMPONENT(Settings)
 public:
  bool isMute = false;     // true while muted
  bool IsVibrate = false;  // true while vibration is switched OFF (false is on)
  engine::Ref<engine::SceneObject> OffImg;   // sound indicator: active exactly while not muted
  engine::Ref<engine::SceneObject> OffImgV;  // vibration indicator: active exactly while vibration is on

  // Exact, case-sensitive: "volume", "vibrate", "privacy", "terms"; any other name does nothing.
  void onButtonClick(const std::string& Name);
  void Togglevolume();
  void ToggleVibration();
  void privacy();
  void terms();

 protected:
  void created() override;

 private:
  // The menu's click clip through the sound player; nothing when either is missing.
  void click();
  // Opens an address from content/settings.json; one log line naming the
  // `setting` when it is not set.
  void openAddress(const std::string& url, const char* setting);
};
