#pragma once
// What the autoplay bot reads off the game flow's pages: which screen is on
// top and the control a player would press there to go on. It only looks at
// pages that show and controls that are active and interactable, so it can
// press nothing a person could not.
#include <string_view>

namespace engine {
class Button;
}  // namespace engine

namespace app {

// Screens in the order a player meets them on top of each other: a popup
// over a page comes first.
enum class Screen {
  None,           // nothing of the flow shows (playing, or between pages)
  Terms,          // first-launch terms: "Accept"
  Unlock,         // the unlock popup: its button leads on to the completion
  Character,      // the character popup: its control that is not "Bolo"
  CardGame,       // the card-matching bonus: its time-up "Back to menu" (or claim)
  Bronze,         // the bronze reward: reveal the mystery coins, then claim
  ContinueOffer,  // the continue countdown: "No thanks"
  GameOver,       // the game-over page: "Retry"
  Completion,     // the completion page: the next-level control
  Menu,           // the menu: "Start"
};

std::string_view screenName(Screen screen);

struct ScreenChoice {
  Screen screen = Screen::None;
  engine::Button* control = nullptr;  // null while the screen offers nothing yet
};

// The top screen of the play scene's flow and its control. Without a flow
// (no UIManager) the screen is None.
ScreenChoice topScreen();

}  // namespace app
