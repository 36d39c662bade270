/*
 * Takes a pointer to a clip getter, so callers can name a clip without holding a screen.
 */
#include "shop/MenuScreen.h"

#include "audio/SoundManager.h"

void MenuScreen::playClip(const engine::AudioClip* (MenuScreen::*clip)() const) {
  SoundManager* s = SoundManager::instance.get();
  const MenuScreen* screen = Live.get();
  if (s && screen) s->PlaySingle((screen->*clip)(), 1.0f);
}
