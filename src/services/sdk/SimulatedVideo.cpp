/*
 * Draws the two states of the simulated video, counting down and finished. Each widget reference
 * is checked before use, so a view lacking a label or bar still updates the rest.
 */
#include "services/sdk/SimulatedVideo.h"

#include <cmath>
#include <string>

#include "engine/reflect_table.h"

void SimulatedVideo::describe(engine::TypeBuilder<SimulatedVideo>& t) {
  t.field("countdownLabel", &SimulatedVideo::countdownLabel)
      .field("progressFill", &SimulatedVideo::progressFill)
      .field("closeLabel", &SimulatedVideo::closeLabel)
      .field("playingText", &SimulatedVideo::playingText)
      .field("finishedText", &SimulatedVideo::finishedText)
      .field("skipText", &SimulatedVideo::skipText)
      .field("closeText", &SimulatedVideo::closeText)
      .method("Close", &SimulatedVideo::Close);
}
SB_REGISTER_COMPONENT(SimulatedVideo)

void SimulatedVideo::showRemaining(float secondsLeft, float totalSeconds) {
  if (engine::Label* l = countdownLabel.get()) {
    std::string text = playingText;
    // Rounding up keeps the caption from reaching 0 early: 4.2 seconds left shows 5, and 0.3 shows
    // 1.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
    if (const auto at = text.find("{s}"); at != std::string::npos) text.replace(at, 3, seconds);
    l->text = text;
  }
  // With 1.25 of 5 seconds left the bar is at 1 - 0.25 = 0.75. A total of zero counts as full,
  // which avoids dividing by it.
  if (engine::Image* fill = progressFill.get())
    fill->setFillAmount(totalSeconds > 0 ? 1 - secondsLeft / totalSeconds : 1);
  if (engine::Label* l = closeLabel.get()) l->text = skipText;
}

void SimulatedVideo::showFinished() {
  if (engine::Label* l = countdownLabel.get()) l->text = finishedText;
  if (engine::Image* fill = progressFill.get()) fill->setFillAmount(1);
  if (engine::Label* l = closeLabel.get()) l->text = closeText;
}
