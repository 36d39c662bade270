#pragma once
// What the shop and mission pages ask of the menu screen that hosts them (the
// play scene's UIManager implements it), so they need none of the flow's
// headers.
#include "engine/assets.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/ui.h"

class MenuScreen {
 public:
  // The live screen; the last created wins, null without one.
  static inline engine::Ref<MenuScreen> Live;

  virtual ~MenuScreen() = default;

  // Plays one of the live screen's clips (clickClip and the like) at full
  // volume through the sound player; silent without either.
  static void playClip(const engine::AudioClip* (MenuScreen::*clip)() const);

  // Rewrites every coin balance on the screen from the store.
  virtual void showCoins() = 0;
  // Applies the theme in use to the play scene.
  virtual void applyTheme() = 0;
  virtual const engine::AudioClip* clickClip() const = 0;
  virtual const engine::AudioClip* coinsClip() const = 0;
  virtual const engine::AudioClip* unlockClip() const = 0;
  // The menu's own balance text, which a mission's pay-out writes at once.
  virtual engine::Label* balanceLabel() const = 0;
  virtual engine::ParticleSystem* confetti() const = 0;
  // Whether a completed mission waits for its claim (the menu's badge).
  virtual void setMissionDone(bool done) = 0;
};
