/*
 * Plays random input into a running game, at most one event a frame. afterFrame lets go of a tap
 * that is due, counts the wait down and then has playOne draw what comes next. The pointer state
 * is shared: held_ says it is down, and tapHeld_ says a tap owns it, which keeps holds and
 * releases off until that tap ends. Pointer and back key go to the backend, while ads and clock
 * moves go through the input log. Which draws are made depends on the scene too, so a seed repeats
 * a session only if the game behaves alike.
 */
#include "app/monkey.h"

#include "app/replay.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_events.h"
#include "services/sdk/ServiceSdks.h"

namespace app {
namespace {

using engine::Vec2;
using VideoEvent = sdk::DesktopAdMediation::VideoEvent;

// The ways a rewarded video can turn out, as the SDK reports them.
const std::vector<std::vector<VideoEvent>> kVideoOutcomes = {
    {VideoEvent::Opened, VideoEvent::Started, VideoEvent::Ended, VideoEvent::Rewarded, VideoEvent::Closed},
    {VideoEvent::Opened, VideoEvent::Started, VideoEvent::Ended, VideoEvent::Closed, VideoEvent::Rewarded},
    {VideoEvent::Opened, VideoEvent::Started, VideoEvent::Closed},
    {VideoEvent::Opened, VideoEvent::Closed},
    {VideoEvent::ShowFailed},
    {VideoEvent::Opened, VideoEvent::ShowFailed},
    {VideoEvent::Rewarded, VideoEvent::Rewarded, VideoEvent::Closed},
};

// Clock moves a player makes between sessions, in seconds; some go back.
constexpr double kClockMoves[] = {-86400 * 2, -3600, -60, 5, 60, 600, 3600, 3 * 3600, 86400, 86400 * 8};

// Climbs from the object to the root, because a raycast may hit a label or image inside the button
// that carries the action.
bool quits(const engine::SceneObject* o) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (const auto* b = o->getComponent<engine::Button>())
      for (const engine::EventAction& a : b->onClick.actions)
        if (a.method == "ExitYes") return true;
  return false;
}

bool under(const engine::SceneObject* hit, const engine::SceneObject& control) {
  for (; hit; hit = hit->transform().parent() ? &hit->transform().parent()->object() : nullptr)
    if (hit == &control) return true;
  return false;
}

}  // namespace

Monkey::Monkey(engine::Engine& engine, InputLog& input, MonkeySettings settings)
    : engine_(engine), input_(input), settings_(settings), rng_(settings.seed ^ 0x6d6f6e6b6579ull) {}

// n must be above 0; the result is 0 to n - 1.
int Monkey::below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

// The top 53 bits over 2^53 give a value from 0 up to but not including 1, so p = 0 never passes
// and p = 1 always does.
bool Monkey::chance(double p) { return static_cast<double>(rng_() >> 11) / static_cast<double>(1ull << 53) < p; }

void Monkey::afterFrame() {
  // Runs before the event limit is tested, so the last tap is still released; done() waits for
  // that. With releaseIn_ at 3, the release comes on the third call after the press.
  if (tapHeld_ && --releaseIn_ <= 0) {
    engine_.backend().scriptPointer(false);
    held_ = tapHeld_ = false;
  }
  // A wait of 3 skips three calls and plays on the fourth.
  if (played_ >= settings_.events || wait_-- > 0) return;
  playOne();
  ++played_;
  // Mostly a quick player; now and then a long look, or a level left to play out.
  wait_ = chance(0.05) ? 60 + below(600) : below(12);
}

void Monkey::playOne() {
  sdk::DesktopAdMediation* ads = sdk::ServiceSdks::of(engine_).desktopAds();
  if (ads && ads->isShowing() && videoSteps_.empty() && chance(0.7)) startVideoOutcome();
  // Queued video steps go first on about four turns in five; on the others ordinary input slips in
  // between them.
  if (!videoSteps_.empty() && chance(0.8)) {
    input_.raiseAd(videoSteps_.front());
    videoSteps_.pop_front();
    return;
  }
  // Out of 100: 40 tap, 15 hold, 17 release, 6 move, 7 back key, 6 clock, 5 ad availability, 4
  // stray video event. A tap that finds no target becomes a hold.
  const int pick = below(100);
  if (pick < 40) {
    if (!tapControl()) holdSomewhere();
  } else if (pick < 55) {
    holdSomewhere();
  } else if (pick < 72) {
    if (!tapHeld_) engine_.backend().scriptPointer(held_ = false);
  } else if (pick < 78) {
    Vec2 p{static_cast<float>(below(540)), static_cast<float>(below(960))};
    if (!quitsAt(p)) engine_.backend().scriptPointerPosition(p);
  } else if (pick < 85) {
    engine_.backend().scriptBack();
  } else if (pick < 91) {
    moveClock();
  } else if (pick < 96) {
    input_.setAdAvailable(chance(0.7));
  } else {
    // A stray video event, as a misbehaving SDK might send.
    input_.raiseAd(static_cast<VideoEvent>(below(6)));
  }
}

void Monkey::startVideoOutcome() {
  const auto& outcome = kVideoOutcomes[static_cast<std::size_t>(below(static_cast<int>(kVideoOutcomes.size())))];
  videoSteps_.assign(outcome.begin(), outcome.end());
}

void Monkey::moveClock() {
  const double seconds = kClockMoves[below(static_cast<int>(std::size(kClockMoves)))];
  // The cast comes before the multiplication, so the ticks are worked out in whole numbers.
  input_.moveClock(static_cast<std::int64_t>(seconds) * engine::App::kTicksPerSecond);
}

std::vector<Vec2> Monkey::tapTargets() const {
  std::vector<Vec2> targets;
  const engine::UiEvents& events = engine::UiEvents::of(engine_);
  engine::forEachUiElement(engine_.world(), [&](const engine::UiElement& el) {
    if (!el.rect || !el.interactable || !el.blocksRaycasts || el.alpha <= 0.01f) return;
    const auto* button = el.object->getComponent<engine::Button>();
    const auto* toggle = el.object->getComponent<engine::Toggle>();
    const engine::Selectable* control = button ? static_cast<const engine::Selectable*>(button) : toggle;
    if (!control || !control->isEnabled() || !control->IsInteractable() || quits(el.object)) return;
    const engine::RectTransform::Rect r = el.rect->canvasRect();
    const Vec2 centre = engine::elementToCanvas(*el.rect).apply({r.x + r.width / 2, r.y + r.height / 2});
    if (centre.x < 0 || centre.y < 0 || centre.x > engine::Canvas::kReferenceWidth ||
        centre.y > engine::Canvas::kReferenceHeight)
      return;
    // Shown means nothing covers it where a finger would land.
    if (under(events.raycast(centre), *el.object)) targets.push_back(centre);
  });
  return targets;
}

bool Monkey::quitsAt(Vec2 point) const { return quits(engine::UiEvents::of(engine_).raycast(point)); }

bool Monkey::tapControl() {
  if (tapHeld_) return false;
  const std::vector<Vec2> targets = tapTargets();
  if (targets.empty()) return false;
  engine::Backend& backend = engine_.backend();
  // Ends an open hold first, so that the tap is a new press and not a drag onto the target.
  if (held_) backend.scriptPointer(false);
  backend.scriptPointerPosition(targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]);
  backend.scriptPointer(held_ = tapHeld_ = true);
  releaseIn_ = 1 + below(6);
  return true;
}

// No release is planned here: the pointer stays down until a release event or the next tap lets it
// go.
void Monkey::holdSomewhere() {
  if (tapHeld_) return;
  const Vec2 p{static_cast<float>(below(540)), static_cast<float>(below(960))};
  if (quitsAt(p)) return;
  engine::Backend& backend = engine_.backend();
  backend.scriptPointerPosition(p);
  backend.scriptPointer(held_ = true);
}

}  // namespace app
