/*
 * Finds which page of the game flow is on top and which button leads on from it. topScreen tries
 * the pages in a fixed order and stops at the first one that shows, then a helper looks for the
 * button on that page alone. Nothing is kept between calls: each answer is read from the live
 * scene, so the button pointer is good only while that scene stands.
 */
#include "app/flow_screens.h"

#include <functional>
#include <string>

#include "engine/scene_object.h"
#include "engine/ui.h"
#include "flow/UIManager.h"
#include "gameplay/GamePlayManager.h"
#include "shop/CheckClaimButton.h"
#include "shop/Countdown.h"

namespace app {
namespace {

using engine::Button;
using engine::SceneObject;

bool shows(const SceneObject* page) { return page && page->activeInHierarchy(); }

Button* pressable(SceneObject& o) {
  Button* b = o.getComponent<Button>();
  return b && b->isEnabled() && b->IsInteractable() ? b : nullptr;
}

// The first pressable button at or under `page` in hierarchy order that
// `wanted` accepts.
Button* firstControl(SceneObject* page, const std::function<bool(const SceneObject&)>& wanted) {
  // The recursion comes through here for each child, so a hidden object cuts off its whole
  // subtree.
  if (!shows(page)) return nullptr;
  if (Button* b = pressable(*page); b && wanted(*page)) return b;
  for (engine::Transform* child : page->transform().children())
    if (Button* b = firstControl(&child->object(), wanted)) return b;
  return nullptr;
}

Button* anyControl(SceneObject* page) {
  return firstControl(page, [](const SceneObject&) { return true; });
}

Button* namedControl(SceneObject* page, const std::string& name) {
  return firstControl(page, [&](const SceneObject& o) { return o.name() == name; });
}

// Looks at the object itself only, not at what is under it as firstControl does.
Button* controlOf(SceneObject* object) { return shows(object) ? pressable(*object) : nullptr; }

// The claim button goes before the popup's buttons. While neither can be pressed the control is
// null and the caller has to ask again later.
ScreenChoice cardGame(SceneObject* panel) {
  // A person who does not play the bonus waits for the time-up popup.
  if (Countdown* clock = panel->getComponent<Countdown>()) {
    if (Button* claim = controlOf(clock->ClimButton.get())) return {Screen::CardGame, claim};
    return {Screen::CardGame, anyControl(clock->Popup.get())};
  }
  return {Screen::CardGame, nullptr};
}

// Once the claim button shows it is the only choice, even while it cannot be pressed yet: the
// control is then null, and no other button is offered instead. Before that, the first pressable
// button on the page is taken.
ScreenChoice bronze(SceneObject* page) {
  const CheckClaimButton* rewards = CheckClaimButton::Instance.get();
  SceneObject* claim = rewards ? rewards->ClaimButton.get() : nullptr;
  if (shows(claim)) return {Screen::Bronze, controlOf(claim)};
  return {Screen::Bronze, firstControl(page, [&](const SceneObject& o) { return &o != claim; })};
}

}  // namespace

std::string_view screenName(Screen screen) {
  switch (screen) {
    case Screen::None:
      return "none";
    case Screen::Terms:
      return "terms";
    case Screen::Unlock:
      return "unlock popup";
    case Screen::Character:
      return "character popup";
    case Screen::CardGame:
      return "card game";
    case Screen::Bronze:
      return "bronze reward";
    case Screen::ContinueOffer:
      return "continue offer";
    case Screen::GameOver:
      return "game over";
    case Screen::Completion:
      return "completion page";
    case Screen::Menu:
      return "menu";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default.
  return "?";
}

// The order of the tests is the stacking order, so a popup must be tested before the page it
// covers. A named screen with a null control means wait, which differs from Screen::None.
ScreenChoice topScreen() {
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return {};
  if (shows(ui->Terms.get())) return {Screen::Terms, anyControl(ui->Terms.get())};
  if (shows(ui->UnlockedPopupPage.get())) return {Screen::Unlock, anyControl(ui->UnlockedPopupPage.get())};
  if (shows(ui->CharacterPopup.get()))
    return {Screen::Character,
            firstControl(ui->CharacterPopup.get(), [](const SceneObject& o) { return o.name() != "Bolo"; })};
  // This panel hangs on the gameplay manager, not on the UIManager, so the test is skipped when
  // there is none.
  if (const GamePlayManager* g = GamePlayManager::Instance.get())
    if (SceneObject* cards = g->FlipCardGame.get(); shows(cards)) return cardGame(cards);
  if (shows(ui->PuzzleGame.get())) return bronze(ui->PuzzleGame.get());
  if (shows(ui->PreLevelFail.get())) return {Screen::ContinueOffer, controlOf(ui->NothanksBtn.get())};
  if (shows(ui->LevelFailPage.get())) return {Screen::GameOver, namedControl(ui->LevelFailPage.get(), "Retry")};
  if (shows(ui->LevelCompletePage.get()))
    return {Screen::Completion, namedControl(ui->LevelCompletePage.get(), "Retry")};
  if (shows(ui->Menu.get())) return {Screen::Menu, namedControl(ui->Menu.get(), "Start")};
  return {};
}

}  // namespace app
