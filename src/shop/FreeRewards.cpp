/*
 * Turns a press into a paid prize in two steps. OnMyButtonClick1 counts the press, reports it to
 * the live PrizePage, locks the button and starts the reveal clip; DisableCoin then uncovers a
 * randomly drawn prize, pays it and has the page show the new balance. DisableCoin normally runs
 * from the delayed call, but the page's claim may cancel that call and run it directly.
 */
#include "shop/FreeRewards.h"

#include <algorithm>
#include <limits>
#include <string>

#include "audio/SoundManager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "shop/MenuScreen.h"
#include "shop/MoveCoins.h"
#include "shop/PrizePage.h"
#include "state/GameManager.h"

int FreeRewards::ClickCount = 0;

namespace {
constexpr int kReveals = 3;
constexpr int kFewestFlightCoins = 5;
// The upper bound of range is excluded, as the index draw in DisableCoin relies on, so a flight
// has 5 to 8 coins.
constexpr int kMostFlightCoinsPlusOne = 9;

}  // namespace

void FreeRewards::Fruit::describe(engine::RecordBuilder<Fruit>& r) {
  r.field("Myfruits", &Fruit::picture).field("Fruits", &Fruit::Fruits);
}

void FreeRewards::describe(engine::TypeBuilder<FreeRewards>& t) {
  t.field("Coin", &FreeRewards::Coin)
      .field("myfruits", &FreeRewards::prizes)
      .field("fruit", &FreeRewards::fruit)
      .field("CoinsText", &FreeRewards::CoinsText)
      .staticField("ClickCount", &FreeRewards::ClickCount)
      .method("OnMyButtonClick1", &FreeRewards::OnMyButtonClick1)
      .method("DisableCoin", &FreeRewards::DisableCoin);
}
SB_REGISTER_COMPONENT(FreeRewards)

void FreeRewards::started() {
  if (engine::Label* l = CoinsText.get()) l->object().setActive(false);
}

void FreeRewards::setInteractable(bool interactable) {
  if (engine::Button* b = getComponent<engine::Button>()) b->interactable = interactable;
}

void FreeRewards::OnMyButtonClick1() {
  if (const PrizePage* page = PrizePage::Live.get(); page && page->closing()) return;
  // Presses beyond the third are counted too: a fourth makes 4, which fails both tests below and
  // so reveals nothing.
  ClickCount += 1;
  if (PrizePage* page = PrizePage::Live.get()) page->prizeOpened(ClickCount);
  if (ClickCount <= kReveals) {
    setInteractable(false);
    MenuScreen::playClip(&MenuScreen::clickClip);
    engine().log().write("Click Count==================" + std::to_string(ClickCount));
    if (engine::SceneObject* c = Coin.get())
      if (engine::Animator* a = c->getComponent<engine::Animator>()) {
        a->setEnabled(true);
        // This engine's animator plays a clip while its flag is set, so the
        // enabled controller is told to play the reveal.
        a->SetBool(kRevealFlag, true);
      }
    callLater(&FreeRewards::DisableCoin, 1.0f);
  }
  // Equality, not a minimum, so later presses do not offer the claim again.
  if (ClickCount == kReveals)
    if (PrizePage* page = PrizePage::Live.get()) page->offerClaim();
}

void FreeRewards::DisableCoin() {
  if (engine::SceneObject* c = Coin.get()) {
    if (engine::Image* img = c->getComponent<engine::Image>()) img->setEnabled(false);
    if (engine::Animator* a = c->getComponent<engine::Animator>()) a->setEnabled(false);
  }
  // Leaves before the draw, which needs at least one entry; the wallet and the paid count stay as
  // they were.
  if (prizes.empty()) {
    engine().log().write("FreeRewards on \"" + object().name() + "\": no prizes authored; nothing revealed");
    return;
  }
  const Fruit& prize = prizes[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(prizes.size())))];
  if (engine::Image* f = fruit.get()) {
    f->setEnabled(true);
    f->sprite = prize.picture;
  }
  if (engine::Label* l = CoinsText.get()) l->text = std::to_string(prize.Fruits);
  {
    // The prize and the count of prizes paid land together (see kPaidKey).
    engine::Prefs::Batch payment(engine().prefs());
    // Summed in 64 bits because int could overflow: 2147483600 + 100 gives 2147483700, which is
    // then clamped to 2147483647.
    const long long wallet = static_cast<long long>(GameManager::TotalCoins()) + prize.Fruits;
    GameManager::TotalCoins(static_cast<int>(std::clamp<long long>(wallet, 0, std::numeric_limits<int>::max())));
    engine::Prefs& prefs = engine().prefs();
    // Counts payments, not presses: after two quick presses ClickCount is 2, yet the first reveal
    // stores 1.
    prefs.setInt(PrizePage::kPaidKey, prefs.getInt(PrizePage::kPaidKey, 0) + 1);
  }
  if (engine::Label* l = CoinsText.get()) l->object().setActive(true);
  setInteractable(false);
  const int flight = engine().random().range(kFewestFlightCoins, kMostFlightCoinsPlusOne);
  // Comes after the payment because CheckClaimButton's prizePaid reads the wallet for its text.
  if (PrizePage* page = PrizePage::Live.get()) page->prizePaid(flight, MoveCoins::PointOf(object()));
  MenuScreen::playClip(&MenuScreen::coinsClip);
}
