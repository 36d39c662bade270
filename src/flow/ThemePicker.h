#pragma once
// The theme section of UIManager: picking, buying and applying a theme.
#include <string>

namespace engine {
class SceneObject;
}
class UIManager;

class ThemePicker {
 public:
  explicit ThemePicker(UIManager& ui) : ui_(ui) {}

  // The panel's buttons "Theme0" .. "Theme3".
  void tapped(int index);
  void pick(int index);
  void buy();
  void markSelected(engine::SceneObject* button);
  void markSelectedByName(const std::string& buttonName);
  void apply();
  bool unlocked() const;
  void setUnlocked(bool owned);

 private:
  UIManager& ui_;
  bool picked_ = false;  // a theme button was tapped in this scene
};
