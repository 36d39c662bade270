#pragma once
// The card-matching bonus puzzle: builds a square grid of cards from a
// template, deals the face pictures in pairs, shows them for a moment, times
// the game and judges every two cards that report in turn. It pays nothing:
// the countdown beside it reads `Instance->cardLeft` and owns the claim.
//
// The grid holds N x N - (N mod 2) cards: for odd N the centre cell stays
// empty and the centre card stands in the top-right cell, keeping its id.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "puzzle/Card.h"
#include "puzzle/CardTable.h"

class CardGameManager : public engine::Component, public CardTable {
  SB_COMPONENT(CardGameManager)
 public:
  static constexpr float kStartDelaySeconds = 0.5f;
  static constexpr float kFaceShowSeconds = 0.3f;
  static constexpr float kAfterHideSeconds = 0.5f;
  static constexpr int kLargestSide = 100;  // a larger side is refused, not built

  static engine::Ref<CardGameManager> Instance;
  // Side of the grid; lives for the whole run, so a chosen size survives scene loads.
  static int gameSize;

  engine::Ref<engine::SceneObject> cardTemplate;  // sized for a 3 x 3 grid; copies scale by 3 / N
  engine::Ref<engine::SceneObject> cardList;      // parent of the dealt cards, at the grid's centre
  const engine::Sprite* cardBack = nullptr;
  std::vector<const engine::Sprite*> sprites;  // face pictures; a picture id indexes this
  std::vector<engine::Ref<Card>> cards;        // indexed by card id
  engine::Ref<engine::SceneObject> panel;      // its rectangle sets the cell size
  engine::Ref<engine::SceneObject> info;
  engine::Ref<engine::Label> sizeLabel;
  engine::Ref<engine::Slider> sizeSlider;
  engine::Ref<engine::Label> timeLabel;
  float time = 0;          // seconds since the current game started
  int spriteSelected = 0;  // picture of the card waiting for its partner; -1: none waits
  int cardSelected = 0;    // that card's id; -1: none waits
  int cardLeft = 0;        // cards not yet matched
  bool gameStart = false;  // cards accept turns only while true
  engine::Ref<engine::SceneObject> ClaimButton;
  engine::Ref<engine::SceneObject> timer;  // the countdown display

  // Ignored while a game runs; a refused start (broken wiring) is logged.
  void StartCardGame();
  // Takes the slider's value truncated toward zero; applies at the next start.
  void SetGameSize();
  const engine::Sprite* GetSprite(int spriteId) const override;
  const engine::Sprite* backSprite() const override { return cardBack; }
  bool canClick() const override { return gameStart; }
  // A card's report; every two reports form a pair, in report order.
  void cardClicked(int spriteId, int cardId) override;
  void GiveUp() { EndGame(); }
  void DisplayInfo(bool i);

  // Steps of a start. The grid and the deal do nothing while the wiring is
  // incomplete (StartCardGame names the gap).
  void InvokeStart() { StartCardGame(); }
  void SetGamePanel();
  void SpriteCardAllocation();
  engine::Routine HideFace();
  void CheckGameWin();
  void EndGame();

  // "Time: " text of the clock: the float in general form, at most seven significant digits.
  static std::string ClockText(float seconds);

 protected:
  void created() override;
  void started() override;
  void tick() override;

 private:
  // Names the first missing piece of wiring, or returns empty.
  std::string missingWiring() const;
};
