/*
 * Runs the pair-matching game from deal to win. StartCardGame checks the wiring, builds the grid,
 * deals each chosen picture to two cards and leaves them face up until HideFace turns them over.
 * Taps come back from the cards through cardClicked, which settles them in twos and lowers
 * cardLeft until CheckGameWin ends the game. A card's id is its index in cards, and that link must
 * hold for the lookup to work. gameStart runs the clock and blocks a second start.
 */
#include "puzzle/CardGameManager.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/reflect_table.h"

engine::Ref<CardGameManager> CardGameManager::Instance;
int CardGameManager::gameSize = 3;

void CardGameManager::describe(engine::TypeBuilder<CardGameManager>& t) {
  t.field("cardTemplate", &CardGameManager::cardTemplate)
      .field("cardList", &CardGameManager::cardList)
      .field("cardBack", &CardGameManager::cardBack)
      .field("sprites", &CardGameManager::sprites)
      .field("cards", &CardGameManager::cards)
      .field("panel", &CardGameManager::panel)
      .field("info", &CardGameManager::info)
      .field("sizeLabel", &CardGameManager::sizeLabel)
      .field("sizeSlider", &CardGameManager::sizeSlider)
      .field("timeLabel", &CardGameManager::timeLabel)
      .field("time", &CardGameManager::time)
      .field("spriteSelected", &CardGameManager::spriteSelected)
      .field("cardSelected", &CardGameManager::cardSelected)
      .field("cardLeft", &CardGameManager::cardLeft)
      .field("gameStart", &CardGameManager::gameStart)
      .field("ClaimButton", &CardGameManager::ClaimButton)
      .field("timer", &CardGameManager::timer)
      .method("StartCardGame", &CardGameManager::StartCardGame)
      .method("SetGameSize", &CardGameManager::SetGameSize)
      .method("canClick", &CardGameManager::canClick)
      .method("cardClicked", &CardGameManager::cardClicked)
      .method("GiveUp", &CardGameManager::GiveUp)
      .method("DisplayInfo", &CardGameManager::DisplayInfo)
      .method("InvokeStart", &CardGameManager::InvokeStart)
      .method("CheckGameWin", &CardGameManager::CheckGameWin)
      .method("EndGame", &CardGameManager::EndGame)
      .staticField("gameSize", &CardGameManager::gameSize)
      .staticField("Instance", &CardGameManager::Instance);
}
SB_REGISTER_COMPONENT_AS(CardGameManager, "_CardGameManager")

void CardGameManager::created() { Instance.reset(this); }

CardTable* CardTable::active() { return CardGameManager::Instance.get(); }

// The panel opens with its scene object, so the first game starts half a
// second after the panel first shows; showing it again starts nothing.
void CardGameManager::started() { callLater("InvokeStart", kStartDelaySeconds); }

void CardGameManager::tick() {
  if (!gameStart) return;
  time += engine().time().deltaTime;
  if (engine::Label* label = timeLabel.get()) label->text = ClockText(time);
}

// Seven significant digits without trailing zeros: 12.5 gives "Time: 12.5s".
std::string CardGameManager::ClockText(float seconds) {
  // Upper-case exponent and two exponent digits, as the platform's default float text writes them.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(seconds));
  return std::string("Time: ") + digits + "s";
}

// Returns the first problem found, or an empty string when a game can start. Each pointer is
// checked before later lines look inside it, so the order matters.
std::string CardGameManager::missingWiring() const {
  const engine::SceneObject* tmpl = cardTemplate.get();
  if (!tmpl) return "cardTemplate is not set";
  if (!tmpl->getComponent<Card>()) return "cardTemplate \"" + tmpl->name() + "\" carries no _Card";
  if (!cardList) return "cardList is not set";
  if (!panel) return "panel is not set";
  if (!panel->getComponent<engine::RectTransform>()) return "panel \"" + panel->name() + "\" has no RectTransform";
  if (sprites.empty()) return "sprites is empty (a game needs at least one face picture)";
  // A side of 1 would leave 1 - 1 = 0 cards, and SetGamePanel would then look up a centre card
  // that does not exist.
  if (gameSize < 2) return "gameSize is " + std::to_string(gameSize) + " (a grid needs a side of 2 or more)";
  if (gameSize > kLargestSide)
    return "gameSize is " + std::to_string(gameSize) + " (sides above " + std::to_string(kLargestSide) +
           " are refused)";
  return {};
}

// The grid must exist before cardLeft is counted and the pictures are dealt. A refused start logs
// the reason and leaves gameStart false, so it can be tried again.
void CardGameManager::StartCardGame() {
  if (gameStart) return;
  if (const std::string missing = missingWiring(); !missing.empty()) {
    engine().log().write("_CardGameManager on \"" + object().name() + "\": no game started: " + missing);
    return;
  }
  gameStart = true;
  panel->setActive(true);
  if (engine::SceneObject* instructions = info.get()) instructions->setActive(false);
  SetGamePanel();
  spriteSelected = -1;
  cardSelected = -1;
  cardLeft = static_cast<int>(cards.size());
  SpriteCardAllocation();
  startRoutine(HideFace());
  time = 0;
}

void CardGameManager::SetGamePanel() {
  if (!missingWiring().empty()) return;  // StartCardGame has reported it
  const int n = gameSize;
  const int odd = n % 2;
  // An odd side drops one cell, which keeps the count even for pairs: side 3 gives 8 cards, side 4
  // gives 16.
  cards.assign(static_cast<std::size_t>(n * n - odd), {});

  engine::World& world = engine().world();
  engine::SceneObject& list = *cardList;
  // Destruction lands at the end of the frame, so the list is stable while we walk it.
  for (engine::Transform* child : std::vector<engine::Transform*>(list.transform().children()))
    world.destroy(child->object());

  const auto* rect = panel->getComponent<engine::RectTransform>();
  const float nf = static_cast<float>(n);
  const float w = rect->width() / nf;
  const float h = rect->height() / nf;
  const float half = static_cast<float>(n / 2);
  // Centres the cells on the list's origin. With width 300 and side 3 the columns are at -100, 0
  // and 100; with width 400 and side 4 they are at -150, -50, 50 and 150.
  const float x0 = (odd ? 0.f : w / 2) - w * half;
  const float y0 = (odd ? 0.f : h / 2) - h * half;
  const float scale = 3.f / nf;

  for (int i = 0; i < n; ++i) {
    const float y = y0 + static_cast<float>(i) * h;
    for (int j = 0; j < n; ++j) {
      const float x = x0 + static_cast<float>(j) * w;
      // The last cell of an odd grid gets no new card; the centre card, made earlier in the loop,
      // moves there and leaves the middle empty. For side 3 that is card 4, and the ids still run
      // from 0 to 7 without a gap.
      if (odd && i == n - 1 && j == n - 1) {
        const int centre = (n / 2) * n + n / 2;
        cards[static_cast<std::size_t>(centre)]->transform().setLocalPosition({x, y, 0});
        continue;
      }
      engine::SceneObject& copy = world.instantiate(*cardTemplate, &list);
      // Dealt cards share the template's name; the driver tells them apart by sibling index.
      copy.setName(cardTemplate->name());
      const int index = j + i * n;
      Card* card = copy.getComponent<Card>();
      cards[static_cast<std::size_t>(index)] = card;
      card->id = index;
      copy.transform().setLocalScale({scale, scale, 0});
      copy.transform().setLocalPosition({x, y, 0});
    }
  }
}

void CardGameManager::SpriteCardAllocation() {
  engine::Random& random = engine().random();
  const int cardCount = static_cast<int>(cards.size());
  const int pairCount = cardCount / 2;
  const int pictureCount = static_cast<int>(sprites.size());
  for (const engine::Ref<Card>& ref : cards)
    if (!ref) return;  // no grid was built
  if (pictureCount == 0) return;

  // The walk down the earlier pairs avoids most repeats, not all: a picture
  // bumped past an earlier pair is never compared with it again.
  std::vector<int> pictures(static_cast<std::size_t>(pairCount));
  // With 1 and then 0 already chosen from 5 pictures, a draw of 0 is bumped to 1 and then to 2. A
  // picture that still repeats is no obstacle to play: cardClicked compares pictures only, so any
  // two of its cards match.
  for (int k = 0; k < pairCount; ++k) {
    int v = random.range(0, pictureCount - 1);
    for (int m = k; m >= 1; --m)
      if (pictures[static_cast<std::size_t>(m - 1)] == v) v = (v + 1) % pictureCount;
    pictures[static_cast<std::size_t>(k)] = v;
  }

  // -1 marks a card as not yet dealt, which the search below relies on, so all cards are cleared
  // before the first is dealt.
  for (const engine::Ref<Card>& ref : cards) {
    Card& card = *ref;
    card.Active();
    card.setSpriteID(-1);
    card.ResetRotation();
  }

  for (int k = 0; k < pairCount; ++k)
    for (int twice = 0; twice < 2; ++twice) {
      // Starts at a random card and walks on to the next free one, wrapping at the end: with 8
      // cards, a taken 7 leads to 0. The walk ends because the pairs need exactly as many cards as
      // there are.
      int c = random.range(0, cardCount - 1);
      while (cards[static_cast<std::size_t>(c)]->spriteID != -1) c = (c + 1) % cardCount;
      cards[static_cast<std::size_t>(c)]->setSpriteID(pictures[static_cast<std::size_t>(k)]);
    }
}

engine::Routine CardGameManager::HideFace() {
  co_await engine::seconds(kFaceShowSeconds);
  // The cards are read after the wait, and a reference that no longer leads to a card is skipped.
  for (const engine::Ref<Card>& ref : std::vector<engine::Ref<Card>>(cards))
    if (Card* card = ref.get()) card->Flip();
  co_await engine::seconds(kAfterHideSeconds);
}

// Logs and returns null when the index is out of range; with 3 pictures only 0 to 2 are valid.
// Card::ChangeSprite assigns the result to its image unchecked.
const engine::Sprite* CardGameManager::GetSprite(int spriteId) const {
  if (spriteId < 0 || spriteId >= static_cast<int>(sprites.size())) {
    engine().log().write("_CardGameManager.GetSprite: no picture " + std::to_string(spriteId) + " (there are " +
                         std::to_string(sprites.size()) + ")");
    return nullptr;
  }
  return sprites[static_cast<std::size_t>(spriteId)];
}

// A spriteSelected of -1 means no card is waiting. The first report is only stored; a second from
// another card is settled at once, by fading both or turning both back, and clears the wait even
// when a card cannot be found.
void CardGameManager::cardClicked(int spriteId, int cardId) {
  if (spriteSelected == -1) {
    spriteSelected = spriteId;
    cardSelected = cardId;
    return;
  }
  // A card tapped again during its turn back reports twice; it cannot be the
  // second pick of its own pair, so it goes on waiting for its partner.
  if (cardId == cardSelected) {
    engine().log().write("_CardGameManager.cardClicked: card " + std::to_string(cardId) + " is already waiting");
    return;
  }
  auto cardAt = [this](int index) -> Card* {
    if (index < 0 || index >= static_cast<int>(cards.size())) return nullptr;
    return cards[static_cast<std::size_t>(index)].get();
  };
  Card* first = cardAt(cardSelected);
  Card* second = cardAt(cardId);
  if (!first || !second) {
    engine().log().write("_CardGameManager.cardClicked: no card " + std::to_string(first ? cardId : cardSelected) +
                         " in this game");
  } else if (spriteId == spriteSelected) {
    first->Inactive();
    second->Inactive();
    // The count starts even and falls by two, so it lands on 0 exactly: 8 cards take four matches.
    cardLeft -= 2;
    CheckGameWin();
  } else {
    first->Flip();
    second->Flip();
  }
  spriteSelected = -1;
  cardSelected = -1;
}

void CardGameManager::CheckGameWin() {
  if (cardLeft != 0) return;
  if (engine::SceneObject* t = timer.get()) t->setActive(false);
  if (engine::SceneObject* claim = ClaimButton.get()) claim->setActive(true);
  EndGame();
}

// Clearing gameStart stops the clock and lets StartCardGame run again. The cards are not removed
// here; the next SetGamePanel does that.
void CardGameManager::EndGame() {
  gameStart = false;
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
}

// Affects only the next grid, since SetGamePanel reads the size once as it builds. The range is
// not checked here but in missingWiring when a game starts.
void CardGameManager::SetGameSize() {
  engine::Slider* slider = sizeSlider.get();
  if (!slider) {
    engine().log().write("_CardGameManager.SetGameSize: sizeSlider is not set");
    return;
  }
  // The conversion truncates toward zero, as the size rule asks.
  gameSize = static_cast<int>(slider->value());
  if (engine::Label* label = sizeLabel.get()) label->text = std::to_string(gameSize) + " X " + std::to_string(gameSize);
}

void CardGameManager::DisplayInfo(bool i) {
  if (engine::SceneObject* instructions = info.get()) instructions->setActive(i);
}
