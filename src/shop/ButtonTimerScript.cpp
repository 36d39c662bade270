#include "shop/ButtonTimerScript.h"

#include <algorithm>
#include <charconv>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "gameplay/GamePlayManager.h"
#include "motion/TweenRotate.h"
#include "shop/MenuScreen.h"
#include "state/GameManager.h"

namespace {
constexpr float kReadyVolume = 0.5f;
constexpr float kClosedAgainSeconds = 1.5f;
constexpr std::uint64_t kTicksPerMs = 10000;
// Far beyond any authored wait; keeps the whole-second conversion defined.
constexpr float kLongestShownSeconds = 1e15f;

void play(const engine::AudioClip* clip, float volume) {
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(clip, volume);
}
void play(const engine::Ref<engine::ParticleSystem>& ps) {
  if (engine::ParticleSystem* p = ps.get()) p->Play();
}
void stop(const engine::Ref<engine::ParticleSystem>& ps) {
  if (engine::ParticleSystem* p = ps.get()) p->Stop();
}

std::string twoDigits(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

void ButtonTimerScript::describe(engine::TypeBuilder<ButtonTimerScript>& t) {
  t.field("msToWait", &ButtonTimerScript::msToWait)
      .field("chestTimer", &ButtonTimerScript::chestTimer)
      .field("PS", &ButtonTimerScript::readySparkle)
      .field("PS2", &ButtonTimerScript::openBurst)
      .field("PS3", &ButtonTimerScript::openBurstSecond)
      .field("Openchest", &ButtonTimerScript::Openchest)
      .field("Closechest", &ButtonTimerScript::Closechest)
      .field("ChestReady", &ButtonTimerScript::ChestReady)
      .method("IsChestReady", &ButtonTimerScript::IsChestReady)
      .method("TimerScript", &ButtonTimerScript::TimerScript)
      .method("ButtonClick", &ButtonTimerScript::ButtonClick)
      .method("InvokeSprite", &ButtonTimerScript::InvokeSprite)
      .method("lastChestOpen", &ButtonTimerScript::lastOpenText);
}
SB_REGISTER_COMPONENT(ButtonTimerScript)

std::optional<std::uint64_t> ButtonTimerScript::ParseTicks(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign or blank, so "-5", "+5" and " 5" are refused with the rest.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

float ButtonTimerScript::secondsLeftAt(std::uint64_t nowTicks, std::uint64_t lastOpenTicks, float msToWait) {
  // A clock earlier than the opening means no time has passed, not a wrap to
  // a huge elapsed time: setting the clock back must not open the chest.
  const std::uint64_t elapsedMs = nowTicks > lastOpenTicks ? (nowTicks - lastOpenTicks) / kTicksPerMs : 0;
  return (msToWait - static_cast<float>(elapsedMs)) / 1000.f;
}

std::string ButtonTimerScript::TimerText(float secondsLeft) {
  const float s = std::min(std::max(secondsLeft, 0.f), kLongestShownSeconds);
  const std::int64_t hours = static_cast<std::int64_t>(s) / 3600;
  const float rest = s - static_cast<float>(hours) * 3600.f;
  const std::int64_t restWhole = static_cast<std::int64_t>(rest);
  return std::to_string(hours) + ":" + twoDigits(restWhole / 60) + ":" + twoDigits(restWhole % 60);
}

float ButtonTimerScript::secondsLeft() const {
  return secondsLeftAt(static_cast<std::uint64_t>(engine().app().localTicks()), lastChestOpen, msToWait);
}

void ButtonTimerScript::started() {
  chestButton.reset(getComponent<engine::Button>());
  lastChestOpen = 0;
  engine::Prefs& prefs = engine().prefs();
  if (prefs.hasKey(kLastOpenKey)) {
    const std::string stored = prefs.getString(kLastOpenKey);
    if (const auto ticks = ParseTicks(stored))
      lastChestOpen = *ticks;
    else
      engine().log().write(std::string("ButtonTimerScript: \"") + kLastOpenKey + "\" holds \"" + stored +
                           "\", not decimal ticks; the chest counts as never opened");
  }
  capOpeningAtNow();
  if (IsChestReady()) {
    play(readySparkle);
    setRotating(true);
  } else {
    if (engine::Button* b = chestButton.get()) b->interactable = false;
    stop(readySparkle);
  }
}

void ButtonTimerScript::tick() {
  engine::Button* b = chestButton.get();
  if (!b || b->interactable) return;
  capOpeningAtNow();
  if (IsChestReady()) {
    setRotating(true);
    b->interactable = true;
    play(readySparkle);
  } else {
    TimerScript();
  }
}

bool ButtonTimerScript::IsChestReady() {
  if (secondsLeft() >= 0) return false;
  if (engine::Label* l = chestTimer.get()) l->text = "Ready!";
  play(ChestReady, kReadyVolume);
  return true;
}

// An opening stored "in the future" (the clock ran ahead and was corrected,
// or was set back) is moved to now and kept so: the full wait runs from the
// corrected time, and a later restart does not move it again.
void ButtonTimerScript::capOpeningAtNow() {
  const auto now = static_cast<std::uint64_t>(engine().app().localTicks());
  if (lastChestOpen <= now) return;
  lastChestOpen = now;
  engine().prefs().setString(kLastOpenKey, std::to_string(lastChestOpen));
}

void ButtonTimerScript::TimerScript() {
  if (engine::Label* l = chestTimer.get()) l->text = TimerText(secondsLeft());
}

void ButtonTimerScript::ButtonClick() {
  GamePlayManager* g = GamePlayManager::Instance.get();
  play(g ? g->Chest : nullptr, 1.0f);
  {
    // The stored time and the coins land together: a kill between them would
    // either lose the 30 coins or open the chest twice.
    engine::Prefs::Batch opening(engine().prefs());
    lastChestOpen = static_cast<std::uint64_t>(engine().app().localTicks());
    engine().prefs().setString(kLastOpenKey, std::to_string(lastChestOpen));
    if (engine::Button* b = chestButton.get()) b->interactable = false;
    setRotating(false);
    stop(readySparkle);
    play(openBurst);
    play(openBurstSecond);
    setChestSprite(Openchest);
    GameManager::TotalCoins(GameManager::TotalCoins() + kChestCoins);
  }
  if (MenuScreen* ui = MenuScreen::Live.get()) ui->showCoins();
  callLater(&ButtonTimerScript::InvokeSprite, kClosedAgainSeconds);
}

void ButtonTimerScript::InvokeSprite() { setChestSprite(Closechest); }

void ButtonTimerScript::setChestSprite(const engine::Sprite* sprite) {
  if (engine::Button* b = chestButton.get()) {
    if (engine::Image* img = b->object().getComponent<engine::Image>()) {
      img->sprite = sprite;
      img->SetNativeSize();
    }
  }
}

void ButtonTimerScript::setRotating(bool on) {
  if (TweenRotate* r = getComponent<TweenRotate>()) r->setEnabled(on);
}
