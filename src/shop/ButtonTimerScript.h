#pragma once
// The menu chest: opens once per waiting period (4 hours unless authored
// otherwise) for 30 coins, and counts down in h:mm:ss meanwhile. Readiness is
// judged from the stored time of the last opening, "LastButtonOpen" (decimal
// local-clock ticks), so it survives restarts; a missing or unreadable value
// counts as tick 0, and a clock set back before it wraps to "ready".
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/ui.h"

class ButtonTimerScript : public engine::Component {
  SB_COMPONENT(ButtonTimerScript)
 public:
  static constexpr const char* kLastOpenKey = "LastButtonOpen";
  static constexpr int kChestCoins = 30;

  engine::Ref<engine::Button> chestButton;  // the button on the chest's own object, found at start-up
  std::uint64_t lastChestOpen = 0;          // local-clock ticks (100 ns since 0001-01-01)
  float msToWait = 14400000;                // the waiting period in milliseconds
  engine::Ref<engine::Label> chestTimer;
  engine::Ref<engine::ParticleSystem> readySparkle;     // runs while the chest is ready
  engine::Ref<engine::ParticleSystem> openBurst;        // bursts when it opens
  engine::Ref<engine::ParticleSystem> openBurstSecond;  // bursts with it
  const engine::Sprite* Openchest = nullptr;
  const engine::Sprite* Closechest = nullptr;
  const engine::AudioClip* ChestReady = nullptr;

  bool IsChestReady();
  void TimerScript();
  void ButtonClick();
  void InvokeSprite();

  // Seconds left until the chest is ready (negative once it is), for the
  // moment `nowTicks`, with the unsigned tick arithmetic the chest uses.
  static float secondsLeftAt(std::uint64_t nowTicks, std::uint64_t lastOpenTicks, float msToWait);
  // "h:mm:ss" of a non-negative number of seconds left (hours not padded).
  static std::string TimerText(float secondsLeft);
  // The stored value as ticks: digits only, fitting 64 bits; anything else is none.
  static std::optional<std::uint64_t> ParseTicks(const std::string& text);

 protected:
  void started() override;
  void tick() override;

 private:
  float secondsLeft() const;
  void capOpeningAtNow();
  void setChestSprite(const engine::Sprite* sprite);
  void setRotating(bool on);
  // The "LastButtonOpen" value as text, for the driver.
  std::string lastOpenText() const { return std::to_string(lastChestOpen); }
};
