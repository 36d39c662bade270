#pragma once
// What a card asks of the puzzle that dealt it: whether turns are taken, the
// picture for a face or the back, and where to report a tap. The puzzle
// manager answers; a card reaches it through CardTable::active(), so the card
// does not include the manager that holds the cards.
namespace engine {
class Sprite;
}

class CardTable {
 public:
  // The loaded puzzle, or null when none is.
  static CardTable* active();

  // Cards accept turns only while true.
  virtual bool canClick() const = 0;
  // A card's report; every two reports form a pair, in report order.
  virtual void cardClicked(int spriteId, int cardId) = 0;
  // Null (and a log line) for a picture id the puzzle does not have.
  virtual const engine::Sprite* GetSprite(int spriteId) const = 0;
  virtual const engine::Sprite* backSprite() const = 0;

 protected:
  ~CardTable() = default;
};
