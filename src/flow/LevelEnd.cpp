// The run's outcome, the completion sequence with its pages, the double
// reward and the puzzle's controls.
#include "flow/LevelEnd.h"

#include <algorithm>
#include <string>

#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "gameplay/BeltObject.h"
#include "shop/CheckClaimButton.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

namespace {

// Drops that delayed call on every belt item, pooled ones too:
// the run's outcome is decided, so what the items scheduled no longer counts.
void cancelBeltCalls(engine::World& world, void (BeltObject::*method)()) {
  world.forEachObject([method](SceneObject& o) {
    if (BeltObject* item = o.getComponent<BeltObject>()) item->cancelCall(method);
    return true;
  });
}

}  // namespace

// ---------------------------------------------------------------- outcome of a run

// The first outcome of a run wins: a completion after the failure offer (or
// a failure after the completion) is the other end of the same moment.
bool LevelEnd::decide(Outcome outcome) {
  if (outcome_ != Outcome::Open) {
    ui_.engine().log().write(std::string("UIManager: the run has ended already; ") +
                             (outcome == Outcome::Completed ? "completion" : "failure") + " ignored");
    return false;
  }
  outcome_ = outcome;
  cancelBeltCalls(ui_.engine().world(),
                  outcome == Outcome::Completed ? &BeltObject::InvokeLevelFail : &BeltObject::InvokeCheckerBoxFunction);
  return true;
}

void LevelEnd::forgetFailureReports() { cancelBeltCalls(ui_.engine().world(), &BeltObject::InvokeLevelFail); }

// Bonus and announcement pages of the level end open one at a time, so the
// one that opens is always the one on top; the others wait their turn.
bool LevelEnd::pageShowing() const {
  for (const auto* page : {&ui_.PuzzleGame, &ui_.CharacterPopup, &ui_.UnlockedPopupPage})
    if (showing(*page)) return true;
  const GamePlayManager* g = spawner();
  return g && showing(g->FlipCardGame);
}

void LevelEnd::openPage(const engine::Ref<SceneObject>& page) {
  if (!page.get()) return;
  if (pageShowing() || !waitingPages_.empty()) {
    waitingPages_.push_back(page);
    return;
  }
  show(page, true);
}

void LevelEnd::openWaitingPage() {
  if (waitingPages_.empty() || pageShowing()) return;
  const engine::Ref<SceneObject> next = waitingPages_.front();
  waitingPages_.erase(waitingPages_.begin());
  show(next, true);
}

// ---------------------------------------------------------------- level completion

void LevelEnd::levelCompleted() {
  if (!decide(Outcome::Completed)) return;
  stopMusic();
  setGameStarted(false);
  ui_.startRoutine(completionSequence());
  show(ui_.BGprelevel, true);
}

engine::Routine LevelEnd::completionSequence() {
  UIManager& ui = ui_;
  GamePlayManager* g = spawner();
  const auto clip = [g](const engine::AudioClip* GamePlayManager::*member) { return g ? g->*member : nullptr; };

  play(clip(&GamePlayManager::PreLC2), 1);
  show(ui.IngameUI, false);
  show(ui.FadeImage, false);
  show(ui.BGprelevel, true);
  show(ui.BGpostLevel, false);
  show(ui.FadeImage, true);
  if (g && g->LevelRecord(GameManager::CurrentLevel()).isBronzeAvailable) show(ui.Bronze, true);
  if (SceneObject* cam = ui.Camera.get())
    if (const SceneObject* pose = ui.LCtarget.get()) {
      cam->transform().setPosition(pose->transform().position());
      cam->transform().setRotation(pose->transform().rotation());
    }
  if (const Shop* s = ui.shop.get())
    if (SceneObject* model = ui.shopPlayer(s->selectedplayer)) model->setActive(false);
  show(ui.showcaseSetPiece, true);
  co_await engine::seconds(1);

  play(clip(&GamePlayManager::Grinder), 1);
  co_await engine::seconds(2);

  show(ui.Coins, true);
  play(clip(&GamePlayManager::preLevelCompleteSound), 0.5f);
  play(clip(&GamePlayManager::CoinFall), 1);
  co_await engine::seconds(2);

  ui.PostLevelCompleted();
  co_await engine::seconds(1.5f);

  play(clip(&GamePlayManager::levelCompleteCountSound), 1);
  if (GameManager::Bronze() == 3) {
    openPage(ui.PuzzleGame);
    ui.engine().log().debug("Puzzle Started");
  }
  // The index advanced in PostLevelCompleted: this is the next level's flag.
  if (g && g->LevelRecord(storedLevel()).isFlipCardGameAvailable) openPage(g->FlipCardGame);
}

void LevelEnd::postLevelCompleted() {
  UIManager& ui = ui_;
  GamePlayManager* g = spawner();
  const int level = storedLevel();
  completedLevel_ = level;
  // The coins, the bronze and the next level land together or not at all: a
  // kill between them would pay this level again at the next attempt.
  engine::Prefs::Batch completion(ui.engine().prefs());

  if (level % 3 == 0) openPage(ui.CharacterPopup);
  if (SoundManager* s = sound()) s->PlayMusic(g ? g->postLevelCompleteMusic : nullptr, 0.5f);
  if (g && g->LevelRecord(level).isBronzeAvailable) {
    const int bronze = storedBronze() + 1;
    GameManager::Bronze(bronze);
    ui.engine().log().debug(std::to_string(bronze));
    if (bronze > 3) restartBronze();
  }
  const int stars = std::min(storedBronze(), static_cast<int>(ui.star.size()));
  for (int i = 0; i < stars; ++i)
    if (SceneObject* s = ui.star[static_cast<std::size_t>(i)].get()) s->setActive(true);
  show(ui.BGpostLevel, true);
  ui.startRoutine(countUpReward());
  addCoins(ui.PriceOf(level));
  setText(ui.TotalCoins, std::to_string(GameManager::TotalCoins()));
  show(ui.BGprelevel, false);
  if (SceneObject* model = ui.shopPlayer(GameManager::CurrentPlayer())) model->setActive(true);
  show(ui.FadeImage, false);
  show(ui.FadeImage, true);
  show(ui.showcaseSetPiece, false);
  show(ui.IngameUI, false);
  if (engine::ParticleSystem* c = ui.Confetti.get()) c->Play();
  show(ui.LevelCompletePage, true);
  show(ui.coinPanel, true);
  show(ui.LCPanel, true);
  GameManager::CurrentLevel(level < kLastLevelIndex ? level + 1 : kLastLevelIndex);
  if (!completion.commit()) ui.engine().log().write("UIManager: the level's reward could not be stored");
  setGameStarted(false);
  setHit(false);
}

void LevelEnd::checkUnlock() {
  const GamePlayManager* g = spawner();
  if (g) {
    play(g->UnlockSound, 1);
    play(g->popSound, 1);
  }
  openPage(ui_.UnlockedPopupPage);
  // CurrentLevel is the stored index + 1: the next level's record.
  if (g) setSprite(ui_.UnlockedImage, g->LevelRecord(ui_.CurrentLevel).Unlocked, true);
}

int LevelEnd::completedPrice() const { return ui_.PriceOf(completedLevel_ >= 0 ? completedLevel_ : storedLevel()); }

// Pays the completed level's Price again: by the time the completion page
// offers it, the stored index already names the next level. One double per
// completion: the control goes dead once it has paid, and the page's
// count-up and coin label follow the new amount.
void LevelEnd::doubleReward() {
  const engine::Ref<UIManager> self(&ui_);
  requestVideo(ui_.engine().log(), [self](bool rewarded) {
    UIManager* ui = self.get();
    if (!rewarded || !ui) return;
    LevelEnd& end = ui->levelEnd_;
    if (end.doubled_) return;
    end.doubled_ = true;
    addCoins(end.completedPrice());
    if (engine::Button* b = ui->DoubleReward.get()) b->interactable = false;
    ui->UpdateCoins();
  });
}

// Counts the completed level's reward up at 20 a second (twice the Price once
// doubled); runs until the scene unloads.
engine::Routine LevelEnd::countUpReward() {
  for (;;) {
    const int reward = completedPrice() * (doubled_ ? 2 : 1);
    if (ui_.displayScore < reward) {
      ++ui_.displayScore;
      setText(ui_.scoreUI, "+" + std::to_string(ui_.displayScore));
      playCountTick(ui_.displayScore, reward);
    }
    co_await engine::seconds(0.05f);
  }
}

// Every other coin of the count-up ticks, each tick a step higher than the
// last, so the sound climbs with the amount.
void LevelEnd::playCountTick(int shown, int total) const {
  const GamePlayManager* g = spawner();
  if (!g || g->CountTicks.empty() || shown % 2 != 0 || total <= 0) return;
  const std::size_t steps = g->CountTicks.size();
  const std::size_t step = static_cast<std::size_t>(shown) * steps / (static_cast<std::size_t>(total) + 1);
  play(g->CountTicks[std::min(step, steps - 1)], 1);
}

// ---------------------------------------------------------------- puzzle

void LevelEnd::claimPuzzleRewards() {
  engine::Prefs::Batch claim(ui_.engine().prefs());
  addCoins(50);
  restartBronze();
  show(ui_.PuzzleGame, false);
}

void LevelEnd::closePuzzle() {
  show(ui_.PuzzleGame, false);
  restartBronze();
}

// A new bronze set starts with none of its page's prizes paid, however the
// last set ended (its page claimed, closed, or passed over by a fourth bronze).
void LevelEnd::restartBronze() {
  engine::Prefs::Batch restart(ui_.engine().prefs());
  GameManager::Bronze(0);
  prefs().setInt(CheckClaimButton::kPaidKey, 0);
}
