#include "frontend/Settings.h"

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "services/sdk/ServiceSettings.h"
#include "shop/MenuScreen.h"

namespace {
constexpr const char* kMuteKey = "Mute_1";
constexpr const char* kVibrateKey = "Vibrate_1";

void show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->setActive(active);
}
}  // namespace

void Settings::describe(engine::TypeBuilder<Settings>& t) {
  t.field("isMute", &Settings::isMute)
      .field("IsVibrate", &Settings::IsVibrate)
      .field("OffImg", &Settings::OffImg)
      .field("OffImgV", &Settings::OffImgV)
      .method("onButtonClick", &Settings::onButtonClick)
      .method("Togglevolume", &Settings::Togglevolume)
      .method("ToggleVibration", &Settings::ToggleVibration)
      .method("privacy", &Settings::privacy)
      .method("terms", &Settings::terms);
}
SB_REGISTER_COMPONENT(Settings)

// At creation rather than at the first start: the scene's other components
// start their music in their own start step, and a stored mute must already
// be in place by then.
void Settings::created() {
  engine::Prefs& prefs = engine().prefs();
  if (prefs.hasKey(kMuteKey)) {
    isMute = prefs.getInt(kMuteKey) == 1;
    engine().audio().setPaused(isMute);
  } else {
    isMute = false;
    IsVibrate = false;
    engine().audio().setPaused(false);
  }
  // Vibration is restored too, so switching it off lasts beyond the scene.
  if (prefs.hasKey(kVibrateKey)) IsVibrate = prefs.getInt(kVibrateKey) == 1;
  engine().app().setVibrationEnabled(!IsVibrate);
  show(OffImg, !isMute);
  show(OffImgV, !IsVibrate);
}

void Settings::onButtonClick(const std::string& Name) {
  if (Name == "volume") {
    Togglevolume();  // it clicks itself, once the new pause is in place
  } else if (Name == "vibrate") {
    click();
    ToggleVibration();
  } else if (Name == "privacy") {
    click();
    privacy();
  } else if (Name == "terms") {
    click();
    terms();
  }
}

void Settings::Togglevolume() {
  isMute = !isMute;
  engine().audio().setPaused(isMute);
  engine().prefs().setInt(kMuteKey, isMute ? 1 : 0);
  if (isMute) {
    show(OffImg, false);
    click();
  } else {
    show(OffImg, true);
  }
}

void Settings::ToggleVibration() {
  IsVibrate = !IsVibrate;
  engine().prefs().setInt(kVibrateKey, IsVibrate ? 1 : 0);
  engine().app().setVibrationEnabled(!IsVibrate);
  if (IsVibrate) {
    show(OffImgV, false);
  } else {
    show(OffImgV, true);
    engine().app().vibrate();  // a sample of the vibration just switched on
  }
}

void Settings::privacy() { openAddress(ServiceSettings::of(engine()).privacyUrl, "legal.privacyUrl"); }

void Settings::terms() { openAddress(ServiceSettings::of(engine()).termsUrl, "legal.termsUrl"); }

void Settings::click() { MenuScreen::playClip(&MenuScreen::clickClip); }

void Settings::openAddress(const std::string& url, const char* setting) {
  if (url.empty()) {
    engine().log().write(std::string("Settings: settings.json gives no ") + setting + " address; nothing opened");
    return;
  }
  engine().app().openURL(url);
}
