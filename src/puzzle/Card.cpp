/*
 * Runs a card's turn, fade and delayed report as routines, the first two advancing once per frame.
 * A tap goes from CardBtn to Flip and, after a delay, through SelectionEvent to the active
 * CardTable, which also supplies the pictures ChangeSprite shows. flipped picks face or back, and
 * turning holds off taps until the second quarter turn ends.
 */
#include "puzzle/Card.h"

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "gameplay/GamePlayManager.h"
#include "puzzle/CardTable.h"

void Card::describe(engine::TypeBuilder<Card>& t) {
  t.field("spriteID", &Card::spriteID)
      .field("id", &Card::id)
      .field("flipped", &Card::flipped)
      .field("turning", &Card::turning)
      .field("img", &Card::img)
      .property("SpriteID", &Card::getSpriteID, &Card::setSpriteID)
      .property("ID", &Card::getID, &Card::setID)
      .method("CardBtn", &Card::CardBtn)
      .method("Flip", &Card::Flip)
      .method("ChangeSprite", &Card::ChangeSprite)
      .method("Inactive", &Card::Inactive)
      .method("Active", &Card::Active)
      .method("ResetRotation", &Card::ResetRotation);
}
SB_REGISTER_COMPONENT_AS(Card, "_Card")

void Card::setSpriteID(int value) {
  spriteID = value;
  flipped = true;
  ChangeSprite();
}

void Card::CardBtn() {
  if (SoundManager* sound = SoundManager::instance.get())
    if (GamePlayManager* play = GamePlayManager::Instance.get()) sound->PlaySingle(play->popSound, 1);
  const CardTable* table = CardTable::active();
  if (flipped || turning || !table || !table->canClick()) return;
  Flip();
  // The 0.5 s delay equals two quarter turns of 0.25 s, so the report comes at about the end of
  // the turn.
  startRoutine(SelectionEvent());
}

engine::Routine Card::SelectionEvent() {
  co_await engine::seconds(kReportDelaySeconds);
  // The values at report time, not at the tap: a deal in between changes them.
  if (CardTable* table = CardTable::active()) table->cardClicked(spriteID, id);
}

void Card::Flip() {
  turning = true;
  startRoutine(Flip90(transform(), kQuarterTurnSeconds, true));
}

engine::Routine Card::Flip90(engine::Transform& thisTransform, float time, bool swapPicture) {
  const engine::Quat start = thisTransform.rotation();
  // Multiplying on the right turns about the card's own vertical axis.
  const engine::Quat end = start * engine::Quat::euler({0, 90, 0});
  const float rate = 1.f / time;
  float t = 0;
  do {
    // At 0.25 s per quarter the rate is 4, so a 0.05 s frame adds 0.2 to t.
    t += engine().time().deltaTime * rate;
    thisTransform.setRotation(engine::Quat::slerp(start, end, t));
    co_await engine::nextFrame();
  } while (t < 1);
  if (swapPicture) {
    flipped = !flipped;
    ChangeSprite();
    // The second quarter starts from the rotation just reached and passes false, which ends the
    // chain and clears turning.
    startRoutine(Flip90(thisTransform, time, false));
  } else {
    turning = false;
  }
}

void Card::ChangeSprite() {
  engine::Image* image = img.get();
  if (spriteID == -1 || !image) return;
  const CardTable* table = CardTable::active();
  if (!table) return;
  image->sprite = flipped ? table->GetSprite(spriteID) : table->backSprite();
}

void Card::Inactive() { startRoutine(Fade()); }

engine::Routine Card::Fade() {
  float t = 0;
  do {
    // t is applied to the colour already faded, so the fade compounds: steps at t = 0.1 and 0.2
    // leave 0.9 and then 0.72 of the first colour. The loop runs for about 2.5 s.
    t += engine().time().deltaTime * kFadeRate;
    if (engine::Image* image = img.get()) image->color = engine::Color::lerp(image->color, {0, 0, 0, 0}, t);
    co_await engine::nextFrame();
  } while (t < 1);
}

void Card::Active() {
  if (engine::Image* image = img.get()) image->color = {1, 1, 1, 1};
}

void Card::ResetRotation() {
  transform().setRotation(engine::Quat::euler({0, 180, 0}));
  flipped = true;
}
