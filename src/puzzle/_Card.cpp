/*
 * Runs one card of the matching puzzle: its tap, its turn and its picture. An accepted tap starts
 * a half turn made of two quarter-turn routines, while a separate delayed routine reports the card
 * to the manager. `flipped` means the face is showing, and `turning` blocks further taps until the
 * second quarter ends. The manager is looked up at each use and may be absent.
 */
#include "puzzle/_Card.h"

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "gameplay/GamePlayManager.h"
#include "puzzle/_CardGameManager.h"

void _Card::describe(engine::TypeBuilder<_Card>& t) {
  t.field("spriteID", &_Card::spriteID)
      .field("id", &_Card::id)
      .field("flipped", &_Card::flipped)
      .field("turning", &_Card::turning)
      .field("img", &_Card::img)
      .property("SpriteID", &_Card::getSpriteID, &_Card::setSpriteID)
      .property("ID", &_Card::getID, &_Card::setID)
      .method("CardBtn", &_Card::CardBtn)
      .method("Flip", &_Card::Flip)
      .method("ChangeSprite", &_Card::ChangeSprite)
      .method("Inactive", &_Card::Inactive)
      .method("Active", &_Card::Active)
      .method("ResetRotation", &_Card::ResetRotation);
}
SB_REGISTER_COMPONENT(_Card)

void _Card::SpriteID(int value) {
  spriteID = value;
  flipped = true;
  ChangeSprite();
}

// The sound comes before the checks, so a refused tap is heard too. Flip() sets `turning` at once,
// so a second tap during the turn starts nothing.
void _Card::CardBtn() {
  if (SoundManager* sound = SoundManager::instance.get())
    if (GamePlayManager* play = GamePlayManager::Instance.get()) sound->PlaySingle(play->popup, 1);
  const _CardGameManager* manager = _CardGameManager::Instance.get();
  if (flipped || turning || !manager || !manager->gameStart) return;
  Flip();
  startRoutine(SelectionEvent());
}

engine::Routine _Card::SelectionEvent() {
  co_await engine::seconds(kReportDelaySeconds);
  // The values at report time, not at the tap: a deal in between changes them.
  if (_CardGameManager* manager = _CardGameManager::Instance.get()) manager->cardClicked(spriteID, id);
}

void _Card::Flip() {
  turning = true;
  startRoutine(Flip90(transform(), kQuarterTurnSeconds, true));
}

engine::Routine _Card::Flip90(engine::Transform& thisTransform, float time, bool changeSprite) {
  const engine::Quat start = thisTransform.rotation();
  // Multiplying on the right turns about the card's own vertical axis.
  const engine::Quat end = start * engine::Quat::euler({0, 90, 0});
  const float rate = 1.f / time;
  float t = 0;
  do {
    t += engine().time().deltaTime * rate;
    thisTransform.setRotation(engine::Quat::slerp(start, end, t));
    co_await engine::nextFrame();
  } while (t < 1);
  // At 90 degrees the card is edge-on, so the picture changes unseen; the second leg passes false,
  // which ends the chain.
  if (changeSprite) {
    flipped = !flipped;
    ChangeSprite();
    startRoutine(Flip90(thisTransform, time, false));
  } else {
    turning = false;
  }
}

void _Card::ChangeSprite() {
  engine::Image* image = img.get();
  if (spriteID == -1 || !image) return;
  const _CardGameManager* manager = _CardGameManager::Instance.get();
  if (!manager) return;
  image->sprite = flipped ? manager->GetSprite(spriteID) : manager->cardBack;
}

void _Card::Inactive() { startRoutine(Fade()); }

engine::Routine _Card::Fade() {
  float t = 0;
  do {
    t += engine().time().deltaTime * kFadeRate;
    if (engine::Image* image = img.get()) image->color = engine::Color::lerp(image->color, {0, 0, 0, 0}, t);
    co_await engine::nextFrame();
  } while (t < 1);
}

void _Card::Active() {
  if (engine::Image* image = img.get()) image->color = {1, 1, 1, 1};
}

// The face shows at 180 degrees, so a flip from here changes to the back at 270 and ends at 360.
void _Card::ResetRotation() {
  transform().setRotation(engine::Quat::euler({0, 180, 0}));
  flipped = true;
}
