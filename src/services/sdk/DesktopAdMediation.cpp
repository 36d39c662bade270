/*
 * Simulates the life of a rewarded video. showRewardedVideo marks a video as showing and, in a
 * window, opens an overlay; pump then moves it from Opening through Playing to Finished.
 * Rewarded-video events, from pump or from an outside driver, pass through raise, which keeps the
 * phase and the overlay in step with what the handlers are told. showing_ stays set until closed
 * or show failed, and blocks further requests meanwhile.
 */
#include "services/sdk/DesktopAdMediation.h"

#include <algorithm>

#include "engine/engine.h"
#include "services/sdk/ServiceSettings.h"
#include "services/sdk/SimulatedVideo.h"

namespace sdk {
namespace {

// Indexed by the value of VideoEvent, so the order must match the enum: "closed" sits at index 4
// and converts to VideoEvent::Closed.
constexpr const char* kEventNames[] = {"opened", "started", "ended", "rewarded", "closed", "show_failed"};

}  // namespace

DesktopAdMediation::DesktopAdMediation(engine::Engine& e)
    : DesktopSdk(e, "ads"), available_(ServiceSettings::of(e).rewardedVideoAvailable) {}

DesktopAdMediation::~DesktopAdMediation() = default;

// An unknown name returns false and leaves out untouched.
bool DesktopAdMediation::videoEventByName(std::string_view name, VideoEvent& out) {
  for (std::size_t i = 0; i < std::size(kEventNames); ++i)
    if (name == kEventNames[i]) {
      out = static_cast<VideoEvent>(i);
      return true;
    }
  return false;
}

void DesktopAdMediation::init(const std::string& appKey) {
  record("init", {{"appKey", ServiceSettings::masked(appKey)}});
  log("started with app key " + (appKey.empty() ? std::string("(none)") : ServiceSettings::masked(appKey)));
}

void DesktopAdMediation::validateIntegration() {
  record("validate");
  log(std::string("integration check: desktop simulation, rewarded video ") +
      (available_ ? "available" : "not available") + (hasWindow() ? ", shown in the window" : ", events by the driver"));
}

bool DesktopAdMediation::isRewardedVideoAvailable() {
  record("available", {{"available", available_}});
  return available_;
}

void DesktopAdMediation::showRewardedVideo() {
  record("show", {{"available", available_}, {"showing", showing_}});
  // Tested before availability, so a request during a running video raises no event, not even show
  // failed.
  if (showing_) {
    log("a rewarded video is already showing; the request is ignored");
    return;
  }
  if (!available_) {
    raise(VideoEvent::ShowFailed);
    return;
  }
  showing_ = true;
  // Without a window phase_ stays Idle and pump does nothing, so showing_ holds until closed or
  // show_failed is raised from outside.
  if (hasWindow()) openVideo();
}

void DesktopAdMediation::setAvailable(bool available) {
  if (available_ == available) return;
  // Stored before the event goes out, so a handler that asks for availability gets the new value.
  // A video already showing carries on.
  available_ = available;
  record("event", {{"event", "availability"}, {"available", available}});
  events().RewardedVideoAvailabilityChangedEvent.raise(available);
}

void DesktopAdMediation::raise(VideoEvent event) {
  record("event", {{"event", kEventNames[static_cast<std::size_t>(event)]}});
  AdMediationEvents& ev = events();
  switch (event) {
    case VideoEvent::Opened:
      ev.RewardedVideoAdOpenedEvent.raise();
      break;
    case VideoEvent::Started:
      // When raised in another phase, such as Idle when headless, the event still reaches the
      // handlers but the phase stays put.
      if (phase_ == Phase::Opening) phase_ = Phase::Playing;
      ev.RewardedVideoAdStartedEvent.raise();
      break;
    case VideoEvent::Ended:
      if (phase_ == Phase::Playing || phase_ == Phase::Opening) {
        phase_ = Phase::Finished;
        if (SimulatedVideo* v = video_.get()) v->showFinished();
      }
      ev.RewardedVideoAdEndedEvent.raise();
      break;
    case VideoEvent::Rewarded: {
      const ServiceSettings& s = ServiceSettings::of(engine());
      ev.RewardedVideoAdRewardedEvent.raise(SdkPlacement{"DefaultRewardedVideo", s.rewardName, s.rewardAmount});
      break;
    }
    case VideoEvent::Closed:
      // Down first: a handler may ask for the next video at once.
      closeVideo();
      ev.RewardedVideoAdClosedEvent.raise();
      break;
    case VideoEvent::ShowFailed:
      closeVideo();
      ev.RewardedVideoAdShowFailedEvent.raise(
          SdkError{509, available_ ? "the simulated video could not be shown" : "no rewarded video to show"});
      break;
  }
}

bool DesktopAdMediation::hasWindow() const {
  const std::string_view backend = engine().backend().name();
  return backend != "headless" && backend != "null";
}

void DesktopAdMediation::openVideo() {
  engine::SceneObject* root = engine().instantiateTemplate(kVideoTemplate);
  SimulatedVideo* video = root ? root->getComponent<SimulatedVideo>() : nullptr;
  if (!video) {
    if (root) engine().world().destroy(*root);
    log(std::string("the video overlay needs the template \"") + kVideoTemplate + "\" with a SimulatedVideo on its root");
    // showing_ is already true here. Raising show failed runs closeVideo, which clears it;
    // otherwise later requests would be refused as if a video were still running.
    raise(VideoEvent::ShowFailed);
    return;
  }
  // The video outlives a scene load that happens behind it.
  engine().world().keepAcrossLoads(*root);
  video_.reset(video);
  phase_ = Phase::Opening;
  secondsLeft_ = ServiceSettings::of(engine()).videoSeconds;
  video->showRemaining(secondsLeft_, secondsLeft_);
}

// Also works with no overlay, as after a headless show or a failed open; it then only resets the
// state.
void DesktopAdMediation::closeVideo() {
  showing_ = false;
  phase_ = Phase::Idle;
  if (SimulatedVideo* v = video_.get()) engine().world().destroy(v->object());
  video_.reset();
}

void DesktopAdMediation::pump(float realSeconds) {
  if (phase_ == Phase::Idle) return;
  SimulatedVideo* video = video_.get();
  if (!video || video->object().isDestroyPending()) {
    raise(VideoEvent::Closed);  // someone took the overlay away
    return;
  }
  // Tested ahead of the phases, so a close request seen while Playing raises closed without ended
  // or rewarded.
  if (video->closeRequested()) {
    raise(VideoEvent::Closed);
    return;
  }
  if (phase_ == Phase::Opening) {
    raise(VideoEvent::Opened);
    raise(VideoEvent::Started);
    // The countdown starts with the next pump, so this frame's time is not taken off.
    return;
  }
  if (phase_ == Phase::Playing) {
    // With 2 seconds left and frames of 0.5, the fourth Playing frame reaches 0 and ends the
    // video.
    secondsLeft_ -= realSeconds;
    const float total = ServiceSettings::of(engine()).videoSeconds;
    video->showRemaining(std::max(secondsLeft_, 0.f), total);
    // Slack for the float sum of frame times: a whole number of frames ends it.
    if (secondsLeft_ <= 1e-4f) {
      // Ended moves the phase to Finished, so later frames skip this branch and the countdown
      // grants one reward. After that pump only waits for the close.
      raise(VideoEvent::Ended);
      raise(VideoEvent::Rewarded);
    }
  }
}

}  // namespace sdk
