/*
 * Tests the game's state against a list of rules and returns the first broken one as a sentence.
 * check goes from the scene and the stored counters to the level label, then to the run's history
 * and the pages open now. The history lives in members between calls, so one object has to be kept
 * and called after each input, or an outcome that came and went is missed.
 */
#include "app/invariants.h"

#include <charconv>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "flow/UIManager.h"
#include "gameplay/GamePlayManager.h"
#include "state/GameManager.h"

namespace app {
namespace {

// An unset reference counts as a page that does not show.
bool shows(const engine::Ref<engine::SceneObject>& page) {
  const engine::SceneObject* o = page.get();
  return o && o->activeInHierarchy();
}

std::string outOfRange(const char* what, int value) {
  return std::string(what) + " is " + std::to_string(value) + ", outside 0 to " +
         std::to_string(GameManager::kMaxCounter);
}

}  // namespace

std::string Invariants::check() {
  if (!engine_.activeScene()) return "no scene is active";
  if (const int coins = GameManager::TotalCoins(); coins < 0 || coins > GameManager::kMaxCounter)
    return outOfRange("the stored coins", coins);
  if (const int level = GameManager::CurrentLevel(); level < 0 || level > GameManager::kMaxCounter)
    return outOfRange("the stored level index", level);
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return {};
  if (const engine::Label* label = ui->LevelText.get(); label && label->object().activeInHierarchy()) {
    // "Level N" once the flow has started; the authored text before that.
    const std::string& text = label->text;
    // "Level 12" is read from offset 6 and gives 12. "Level 0" and "Level x" are reported, while
    // text without the prefix is left alone.
    int shown = 0;
    if (text.rfind("Level ", 0) == 0) {
      const auto r = std::from_chars(text.data() + 6, text.data() + text.size(), shown);
      if (r.ec != std::errc() || shown < 1) return "the level shown reads \"" + text + "\"";
    }
  }
  if (std::string broken = checkRun(*ui); !broken.empty()) return broken;
  return checkPages(*ui);
}

std::string Invariants::checkRun(UIManager& ui) {
  // A new scene, or the menu again, is a new run.
  if (run_.get() != &ui || shows(ui.Menu)) {
    run_.reset(&ui);
    completed_ = gameOver_ = false;
  }
  const bool completion = shows(ui.LevelCompletePage);
  const bool gameOver = shows(ui.LevelFailPage);
  // The flags still hold what earlier calls saw. Two pages that open in the same call pass here
  // and are caught by checkPages.
  if (completion && gameOver_) return "the completion page opened in a run that had shown the game-over page";
  if (gameOver && completed_) return "the game-over page opened in a run that had shown the completion page";
  if (shows(ui.PreLevelFail) && completed_)
    return "the continue offer opened in a run that had shown the completion page";
  // Once set, a flag stays set after its page closes, until a new run clears it.
  completed_ = completed_ || completion;
  gameOver_ = gameOver_ || gameOver;
  return {};
}

std::string Invariants::checkPages(UIManager& ui) {
  if (shows(ui.LevelCompletePage) && shows(ui.LevelFailPage)) return "the completion and game-over pages show together";
  std::vector<std::string> open;
  for (const auto* page : {&ui.PuzzleGame, &ui.CharacterPopup, &ui.UnlockedPopupPage})
    if (shows(*page)) open.push_back(page->get()->name());
  if (const GamePlayManager* g = GamePlayManager::Instance.get(); g && shows(g->FlipCardGame))
    open.push_back(g->FlipCardGame.get()->name());
  // One open page is normal; only a second one breaks the rule.
  if (open.size() < 2) return {};
  std::string names;
  for (const std::string& n : open) names += (names.empty() ? "\"" : ", \"") + n + "\"";
  return "level end pages open at once: " + names;
}

}  // namespace app
