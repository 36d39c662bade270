/*
 * Runs one mission panel from start to paid reward. started calls the derived startUp, which ends
 * in assignAndCheck: either a waiting claim is shown again, or AssignMission fills the panel and
 * CheckIfDone tests the goal. Completion moves the stored index on and sets the claim key;
 * Oncomplete later pays the record before that index. Panel parts and the menu are optional and
 * are tested before use.
 */
#include "missions/MissionTracker.h"

#include <limits>
#include <string>

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "engine/render.h"
#include "shop/CoinAnim.h"
#include "shop/MenuScreen.h"
#include "shop/MoveCoins.h"
#include "state/GameManager.h"

namespace {

void show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->setActive(active);
}

void write(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->text = text;
}

// The reward's own object, so a coin icon authored under it goes with it.
void showLabel(const engine::Ref<engine::Label>& label, bool active) {
  if (engine::Label* l = label.get()) l->object().setActive(active);
}

// How many coins are sent flying on a claim; the sum paid is the record's Price, whatever this is.
constexpr int kClaimFlightCoins = 5;

// The index before a stored one; a stored INT_MIN has none (and its "- 1" would overflow).
int previousOf(int index) { return index > std::numeric_limits<int>::min() ? index - 1 : -1; }

}  // namespace

void MissionTracker::describe(engine::TypeBuilder<MissionTracker>& t) {
  t.field("MissionText", &MissionTracker::MissionText)
      .field("FillImages", &MissionTracker::FillImages)
      .field("Claimbutton", &MissionTracker::Claimbutton)
      .field("OncompleteOff", &MissionTracker::OncompleteOff)
      .field("PriceText", &MissionTracker::PriceText)
      .field("FinishedText", &MissionTracker::FinishedText)
      .method("AssignMission", &MissionTracker::AssignMission)
      .method("CheckIfDone", &MissionTracker::CheckIfDone)
      .method("Oncomplete", &MissionTracker::Oncomplete)
      .method("isClaimWaiting", &MissionTracker::isClaimWaiting);
}
SB_REGISTER_COMPONENT(MissionTracker)

const AllMissions* MissionTracker::record(int index) const {
  // missionList() has no const form, hence the cast; the list is only read here.
  const std::vector<AllMissions>& list = const_cast<MissionTracker*>(this)->missionList();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

AllMissions* MissionTracker::record(int index) {
  return const_cast<AllMissions*>(static_cast<const MissionTracker*>(this)->record(index));
}

bool MissionTracker::isClaimWaiting() const { return engine().prefs().getInt(claimKey(), 0) == 1; }

void MissionTracker::started() { startUp(); }

void MissionTracker::assignAndCheck() {
  if (!isClaimWaiting()) {
    // AssignMission goes first because its assigned() hook may refresh the CurrentAmount that
    // CheckIfDone compares.
    AssignMission();
    CheckIfDone();
    return;
  }
  // Completion already moved the index on: a stored 2 with the key at 1 means record 1 is owed.
  const AllMissions* waiting = record(previousOf(storedIndex()));
  if (!waiting) {
    // The key names no record (a store edited by hand, or a shorter list than
    // when it was written): there is nothing to pay, so the key goes.
    engine().log().write(type().name() + ": " + claimKey() + " waits for a claim but index " +
                         std::to_string(storedIndex()) + " has no record before it; the claim is dropped");
    // The key goes before CheckIfDone runs, since that returns at once while a claim waits.
    engine().prefs().deleteKey(claimKey());
    AssignMission();
    CheckIfDone();
    return;
  }
  showRecord(*waiting);
  showClaimable(true);
  setMissionDone(true);
}

void MissionTracker::AssignMission() {
  const int index = storedIndex();
  AllMissions* m = record(index);
  if (!m) {
    // Only a negative index is logged; one at the list's end is the ordinary finished state.
    if (index < 0)
      engine().log().write(type().name() + ": stored mission index " + std::to_string(index) +
                           " is negative; the panel shows no mission");
    showFinished();
    return;
  }
  showRecord(*m);
  assigned(*m);
}

void MissionTracker::CheckIfDone() {
  if (isClaimWaiting()) return;
  const int index = storedIndex();
  AllMissions* m = record(index);
  if (!m) {
    showFinished();
    return;
  }
  MissionGoal& goal = m->missionGoal;
  // logsProgress also decides whether a level goal takes its progress from the current level just
  // before the comparison.
  if (logsProgress()) {
    engine().log().debug(std::to_string(goal.CurrentAmount) + " " + std::to_string(goal.RequiredAmount));
    if (goal.missionType == Missiontype::Clevels) goal.CurrentAmount = GameManager::CurrentLevel();
  }
  // Reaching the amount exactly counts as done: 5 of 5 completes, 4 of 5 only redraws the bar.
  if (goal.CurrentAmount < goal.RequiredAmount) {
    drawBar(goal);
    return;
  }
  engine().log().debug("Is Completed" + std::to_string(goal.CurrentAmount) + " " +
                       std::to_string(goal.RequiredAmount));
  show(Claimbutton, true);
  show(OncompleteOff, false);
  {
    // The batch closes with this block, before the menu is told. Finishing record 1 stores index 2
    // and key 1 together, which is the pair Oncomplete looks up.
    engine::Prefs::Batch completion(engine().prefs());
    storeIndex(index + 1);
    resetCounter();
    engine().prefs().setInt(claimKey(), 1);
  }
  setMissionDone(true);
}

void MissionTracker::Oncomplete() {
  const AllMissions* paid = record(previousOf(storedIndex()));
  // Both the key and the record are needed, so a second press after a paid claim finds the key at
  // 0 and stops.
  if (!isClaimWaiting() || !paid) {
    engine().log().write(type().name() + ".Oncomplete: no completed mission waits for its claim; nothing paid");
    return;
  }
  if (SoundManager* s = SoundManager::instance.get()) s->Button();
  if (CoinAnim* flight = CoinAnim::instance.get()) {
    engine::Vec3 from;
    if (engine::SceneObject* c = Claimbutton.get()) from = MoveCoins::PointOf(*c);
    flight->MoveCoins(kClaimFlightCoins, from);
  }
  {
    engine::Prefs::Batch claim(engine().prefs());
    // Counting done while the claim waited is discarded here, so the next mission starts from zero
    // in trackers that have a counter to reset.
    resetCounter();
    GameManager::TotalCoins(GameManager::TotalCoins() + paid->Price);
    engine().prefs().setInt(claimKey(), 0);
  }
  if (isClaimWaiting()) {
    // The store refused the write (already reported): nothing was paid, and the
    // claim control stays for another try.
    return;
  }
  if (MenuScreen* ui = MenuScreen::Live.get()) {
    if (engine::Label* balance = ui->balanceLabel()) balance->text = std::to_string(GameManager::TotalCoins());
    if (playsConfetti())
      if (engine::ParticleSystem* confetti = ui->confetti()) confetti->Play();
  }
  // The index moved on at completion and is not advanced again; this shows the next record or the
  // finished look.
  AssignMission();
  // The bar shows the mission now on the panel, not the one just paid.
  if (const AllMissions* next = record(storedIndex())) drawBar(next->missionGoal);
  showClaimable(false);
  setMissionDone(false);
}

void MissionTracker::drawBar(const MissionGoal& goal) {
  engine::Image* bar = FillImages.get();
  // A required amount of 0 or less cannot be divided by sensibly, so the bar keeps its fill.
  // Otherwise a counter at 3 of 12 fills 0.25.
  if (!bar || goal.RequiredAmount <= 0) return;
  bar->setFillAmount(static_cast<float>(barCounter()) / static_cast<float>(goal.RequiredAmount));
}

void MissionTracker::showRecord(const AllMissions& m) {
  write(MissionText, m.MissionToShow);
  write(PriceText, std::to_string(m.Price));
  showLabel(PriceText, true);
}

void MissionTracker::showFinished() {
  write(MissionText, FinishedText);
  write(PriceText, "");
  showLabel(PriceText, false);
  if (engine::Image* bar = FillImages.get()) bar->setFillAmount(1);
  showClaimable(false);
}

void MissionTracker::showClaimable(bool claimable) {
  show(Claimbutton, claimable);
  show(OncompleteOff, !claimable);
}

void MissionTracker::setMissionDone(bool done) {
  if (MenuScreen* ui = MenuScreen::Live.get()) ui->setMissionDone(done);
}
