#include "app/autoplay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "flow/UIManager.h"
#include "gameplay/BeltAnim.h"
#include "gameplay/GamePlayManager.h"
#include "state/GameManager.h"

namespace app {
namespace {

// The hammer needs about this long to clear the belt once the finger lifts
// (the swing fades out in 0.08 s at speed 1); hazards are judged that much early.
constexpr float kLiftSeconds = 0.12f;
// Room kept between a hazard and the hammer's edge, in world units.
constexpr float kMargin = 0.3f;
// After play stops without a flow to decide the level, give up this long after the box.
constexpr double kUndecidedSeconds = 10;
// A counted run of attempts ends even when a level never does.
constexpr double kLongestAttemptSeconds = 1800;
// Loads of the play scene tried before the bot gives up on finding it.
constexpr int kSceneLoadTries = 3;
// Between two presses a person moves the finger and looks again.
constexpr double kBetweenPresses = 0.6;
// With no control to press for this long the flow is stuck: reload the scene.
constexpr double kStuckSeconds = 120;

// How long a player looks at a screen before pressing its control.
double lookSeconds(Screen screen, double menuSeconds) {
  switch (screen) {
    case Screen::Terms:
    case Screen::Menu:
      return menuSeconds;
    case Screen::ContinueOffer:
      return 2.0;  // a few digits of the countdown
    case Screen::Completion:
      return 2.5;  // stars, coins and any bonus popup
    case Screen::CardGame:
    case Screen::Bronze:
      return 0.8;
    default:
      return 1.0;
  }
}

}  // namespace

std::string Attempt::line() const {
  char buf[256];
  std::snprintf(
      buf, sizeof buf,
      "autoplay: level %d %s%s, score %d/%d, items %ld, %.1f s, %+ld coins (smashes %ld, coin pots %ld, stuns %ld)",
      level, won ? "won " : "lost: ", how.c_str(), score, target, items, seconds, coins, smashes, coinPots, stuns);
  return buf;
}

Autoplay::Autoplay(engine::Engine& engine, BeltWatch& watch, AutoplaySettings settings)
    : engine_(engine), watch_(watch), settings_(settings), rng_(settings.seed ^ 0x9e3779b97f4a7c15ull) {}

double Autoplay::now() const { return engine_.time().time; }

void Autoplay::setPointer(bool held) {
  if (held == pointerHeld_) return;
  pointerHeld_ = held;
  engine_.backend().scriptPointer(held);
}

void Autoplay::afterFrame() {
  if (finished_) return;
  switch (phase_) {
    case Phase::WaitScene:
      waitForScene();
      break;
    case Phase::Menu:
      atMenu();
      break;
    case Phase::Playing:
      play();
      break;
    case Phase::After:
      afterPlay();
      break;
  }
}

void Autoplay::waitForScene() {
  if (!coinsKnown_) {
    coinsAtReport_ = GameManager::TotalCoins();
    coinsKnown_ = true;
  }
  GamePlayManager* g = watch_.spawner();
  if (g && g != lastPlayed_.get() && g->object().activeInHierarchy()) {
    phase_ = Phase::Menu;
    phaseSince_ = now();
    lastPress_ = now();
    return;
  }
  if (now() - phaseSince_ > settings_.sceneWaitSeconds) {
    if (++sceneLoadTries_ > kSceneLoadTries) {
      if (settings_.print)
        std::fprintf(stderr, "autoplay: no play scene (\"menu\" with a GamePlayManager) to play; stopping\n");
      finished_ = true;
      return;
    }
    engine_.loadScene("menu");
    phaseSince_ = now();
  }
}

ScreenChoice Autoplay::look() {
  const ScreenChoice top = topScreen();
  if (top.screen != seen_) {
    seen_ = top.screen;
    seenSince_ = now();
    pressedHere_.clear();
  }
  return top;
}

bool Autoplay::pressWhenReady(const ScreenChoice& top) {
  if (!top.control) return false;
  // A control that left its screen up has done its part: a person waits then.
  for (const auto& done : pressedHere_)
    if (done.get() == top.control) return false;
  if (now() - seenSince_ < lookSeconds(top.screen, settings_.menuSeconds)) return false;
  if (now() - lastPress_ < kBetweenPresses) return false;
  lastPress_ = now();
  pressedHere_.emplace_back(top.control);
  return settings_.press ? settings_.press(*top.control) : top.control->click();
}

bool Autoplay::stuck(const ScreenChoice& top) {
  if (now() - lastPress_ < kStuckSeconds) return false;
  if (settings_.print)
    std::fprintf(stderr, "autoplay: nothing to press on the %s for %.0f s; reloading the play scene\n",
                 std::string(screenName(top.screen)).c_str(), kStuckSeconds);
  lastPress_ = now();
  engine_.loadScene("menu");
  return true;
}

void Autoplay::atMenu() {
  GamePlayManager* g = watch_.spawner();
  if (!g) {
    phase_ = Phase::WaitScene;
    phaseSince_ = now();
    return;
  }
  if (!UIManager::Instance) {
    if (now() - phaseSince_ >= settings_.menuSeconds) startWithoutFlow(*g);
    return;
  }
  // Terms first, then any popup left over, then Start.
  const ScreenChoice top = look();
  if (top.screen == Screen::Terms || top.screen == Screen::Character || top.screen == Screen::Menu) pressWhenReady(top);
  if (g->gamestarted) {
    beginAttempt();
    return;
  }
  if (stuck(top)) phase_ = Phase::WaitScene;
}

void Autoplay::startWithoutFlow(GamePlayManager& g) {
  // No flow to press: start the level the way its Start button will.
  if (!reportedNoFlow_ && settings_.print)
    std::fprintf(stderr, "autoplay: no game flow in the play scene; starting the level directly\n");
  reportedNoFlow_ = true;
  if (SoundManager* s = SoundManager::instance.get()) {
    s->StopMusic();
    s->PlayMusic(g.IngameMusic, 1.0f);
  }
  engine_.world().forEachObject([](engine::SceneObject& o) {
    if (auto* belt = o.getComponent<BeltAnim>()) belt->setEnabled(true);
    return true;
  });
  g.gamestarted = true;
  g.IntialiseObj();
  beginAttempt();
}

void Autoplay::beginAttempt() {
  GamePlayManager* g = watch_.spawner();
  playing_.reset(g);
  current_ = {};
  // The number shown; a stored index at the top of the int range must not overflow it.
  current_.level = static_cast<int>(std::min<long long>(GameManager::CurrentLevel() + 1LL, INT_MAX));
  current_.target = g->CurrentLevelRecord().TargetScore;
  atStart_ = watch_.totals();
  startedAt_ = now();
  checkerReachedAt_ = -1;
  obstacleHit_ = false;
  wasStunned_ = false;
  judged_.clear();
  seenHazards_.clear();
  obstacleHitsSeen_ = watch_.totals().obstacleHits;
  plans_.clear();
  planned_ = false;
  smasher_.reset();
  engine_.world().forEachObject([&](engine::SceneObject& o) {
    if (o.activeInHierarchy() && o.compareTag("Smasher")) {
      smasher_.reset(&o);
      return false;
    }
    return true;
  });
  // How wide the hammer strikes, as seen on screen.
  smasherHalfWidth_ = 0.7f;
  if (const engine::SceneObject* smasher = smasher_.get())
    if (const auto* box = smasher->getComponent<engine::BoxCollider>())
      smasherHalfWidth_ = std::fabs(box->size.x * smasher->transform().lossyScale().x) * 0.5f;
  phase_ = Phase::Playing;
}

double Autoplay::uniform() { return static_cast<double>(rng_() >> 11) / static_cast<double>(1ull << 53); }

bool Autoplay::overlooks(std::size_t index) {
  if (judged_.size() <= index) judged_.resize(watch_.items().size(), 0);
  if (judged_[index] == 0) judged_[index] = uniform() < settings_.slipChance ? 2 : 1;
  return judged_[index] == 2;
}

// Seconds added to the reaction of one change of the finger: a release now
// and then comes late, a press after a hazard now and then comes early.
double Autoplay::timingSlip(bool holding) {
  const float chance = holding ? settings_.earlyHoldChance : settings_.lateReleaseChance;
  if (chance <= 0 || uniform() >= chance) return 0;
  const double share = settings_.timingSlipLow + (settings_.timingSlipHigh - settings_.timingSlipLow) * uniform();
  const double seconds = share * settings_.reactionSeconds;
  return holding ? -seconds : seconds;
}

bool Autoplay::dangerAhead(double lookAhead) {
  const auto& items = watch_.items();
  if (judged_.size() < items.size()) judged_.resize(items.size(), 0);
  // A copy that comes out again is a new hazard to notice.
  for (std::size_t i : seenHazards_)
    if (!items[i].out) judged_[i] = 0;
  seenHazards_ = watch_.hazardsOut();
  if (seenHazards_.empty()) return false;
  const engine::SceneObject* smasher = smasher_.get();
  if (!smasher) return false;
  const float sx = smasher->transform().position().x;
  const float halfWidth = smasherHalfWidth_;
  bool danger = false;
  for (std::size_t i : seenHazards_) {
    const BeltWatch::Item& it = items[i];
    if (overlooks(i)) continue;
    const float x = it.object->transform().position().x;
    float v = it.body ? -it.body->velocity().x : 0.f;
    if (v < 0) v = 0;
    const float r = it.sphere ? it.sphere->radius * std::fabs(it.object->transform().lossyScale().x) : 0.5f;
    const float at = x - v * static_cast<float>(lookAhead);
    const float front = at - r, back = at + r;
    if (front <= sx + halfWidth + kMargin + v * kLiftSeconds && back >= sx - halfWidth - kMargin) danger = true;
  }
  return danger;
}

void Autoplay::play() {
  GamePlayManager* g = playing_.get();
  if (!g || !g->gamestarted) {
    endAttempt();
    return;
  }
  if (settings_.attempts > 0 && now() - startedAt_ > kLongestAttemptSeconds) {
    // An endless level (a budget no stream reaches): report it rather than play forever.
    current_.how = "still running after " + std::to_string(static_cast<int>(kLongestAttemptSeconds)) + " s";
    endAttempt();
    return;
  }
  if (g->isstunned && !wasStunned_) ++current_.stuns;
  wasStunned_ = g->isstunned;
  if (watch_.totals().obstacleHits > obstacleHitsSeen_ && !g->PowerUp) obstacleHit_ = true;
  obstacleHitsSeen_ = watch_.totals().obstacleHits;
  if (g->IfReachedChecker && checkerReachedAt_ < 0) checkerReachedAt_ = now();
  if (!UIManager::Instance && checkerReachedAt_ >= 0 && now() - checkerReachedAt_ > kUndecidedSeconds) {
    endAttempt();
    return;
  }

  const bool hold = !dangerAhead(settings_.reactionSeconds);
  if (hold != planned_) {
    // Plans stay in time order: an early press never overtakes the release before it.
    double at = now() + settings_.reactionSeconds + timingSlip(hold);
    if (!plans_.empty()) at = std::max(at, plans_.back().at);
    plans_.push_back({at, hold});
    planned_ = hold;
  }
  while (!plans_.empty() && plans_.front().at <= now() + 1e-9) {
    setPointer(plans_.front().held);
    plans_.pop_front();
  }
}

void Autoplay::endAttempt() {
  GamePlayManager* g = playing_.get();
  const UIManager* u = UIManager::Instance.get();
  const BeltWatch::Totals& t = watch_.totals();
  current_.score = u ? u->Score : 0;
  current_.items = t.spawns - atStart_.spawns;
  current_.smashes = t.smashes - atStart_.smashes;
  current_.coinPots = t.coinPots - atStart_.coinPots;
  current_.seconds = now() - startedAt_;
  // Once the checker box has reached the character it decides the level,
  // even when an obstacle hit just before fails it on screen as well. An
  // attempt cut short has its reason already.
  if (current_.how.empty()) {
    if (!g) {
      current_.how = "the play scene was left";
    } else if (!g->IfReachedChecker) {
      current_.how = obstacleHit_ ? "hit an obstacle" : "play stopped before the checker box";
    } else if (!u) {
      current_.how = "undecided, the scene has no UIManager";
    } else if (current_.score >= current_.target) {
      current_.won = true;
      const engine::SceneObject* crate = g->Crate.get();
      current_.how = crate && crate->activeInHierarchy() ? "with the crate broken" : "at the checker box";
    } else {
      current_.how = "short of the target at the checker box";
    }
  }
  setPointer(false);
  plans_.clear();
  lastPlayed_ = playing_;
  playing_.reset();
  phase_ = Phase::After;
  phaseSince_ = now();
}

void Autoplay::report() {
  // The level counts as done once the game stores it as done: items coast
  // on after a failure, and a checker box already on its way can still
  // complete the level behind the continue offer.
  if (!current_.won && GameManager::CurrentLevel() >= current_.level) {
    current_.won = true;
    current_.how = "by the checker box that came after: " + current_.how;
  }
  const long coins = GameManager::TotalCoins();
  current_.coins = coins - coinsAtReport_;
  coinsAtReport_ = coins;
  done_.push_back(current_);
  if (settings_.print) std::fprintf(stderr, "%s\n", current_.line().c_str());
  if (settings_.attempts > 0 && static_cast<int>(done_.size()) >= settings_.attempts) finished_ = true;
}

bool Autoplay::outcomeSettled() {
  if (GameManager::CurrentLevel() >= current_.level) return true;  // stored as completed, coins paid
  // The unlock popup stands before the completion that pays: press on through it.
  const ScreenChoice top = look();
  if (top.screen == Screen::Unlock) pressWhenReady(top);
  return top.screen == Screen::ContinueOffer || top.screen == Screen::GameOver ||
         now() - phaseSince_ > kUndecidedSeconds;
}

void Autoplay::afterPlay() {
  if (settings_.stopAtOutcome && lastPlayed_.get()) {
    if (!outcomeSettled()) return;
    report();
    finished_ = true;
    return;
  }
  if (!lastPlayed_.get()) {
    // A control reloaded the scene: the attempt is over.
    report();
    phase_ = Phase::WaitScene;
    phaseSince_ = now();
    return;
  }
  if (!UIManager::Instance) {
    // No pages to go through: give the scene a moment, then load it again.
    if (now() - phaseSince_ < settings_.afterSeconds) return;
    report();
    if (finished_) return;
    engine_.loadScene("menu");
    phase_ = Phase::WaitScene;
    phaseSince_ = now();
    return;
  }
  // The end pages, popups and bonuses, pressed through as a player would;
  // the attempt ends when their controls reload the scene.
  const ScreenChoice top = look();
  if (top.screen != Screen::Menu && top.screen != Screen::Terms) pressWhenReady(top);
  stuck(top);
}

void Autoplay::atExit() {
  if (!finished_) {
    if (phase_ == Phase::After) {
      report();
    } else if (phase_ == Phase::Playing && settings_.print) {
      const BeltWatch::Totals& t = watch_.totals();
      const UIManager* u = UIManager::Instance.get();
      std::fprintf(stderr,
                   "autoplay: level %d unfinished when the run ended, score %d/%d, items %ld, %.1f s (smashes %ld, "
                   "coin pots %ld, stuns %ld)\n",
                   current_.level, u ? u->Score : 0, current_.target, t.spawns - atStart_.spawns, now() - startedAt_,
                   t.smashes - atStart_.smashes, t.coinPots - atStart_.coinPots, current_.stuns);
    }
  }
  if (!settings_.print || done_.empty()) return;
  long won = 0, coins = 0;
  for (const Attempt& a : done_) won += a.won, coins += a.coins;
  const auto plural = [](long n, const char* one, const char* many) { return n == 1 ? one : many; };
  const long attempts = static_cast<long>(done_.size());
  std::fprintf(stderr, "autoplay: %ld %s, %ld %s won, %ld coins earned (store \"Coins\" %d), %.1f s of game time\n",
               attempts, plural(attempts, "attempt", "attempts"), won, plural(won, "level", "levels"), coins,
               GameManager::TotalCoins(), now());
}

}  // namespace app
