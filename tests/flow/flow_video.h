#pragma once
// The services bridge in a flow test: the real AdInitializer with its
// hand-over to the next scene cancelled, and the rewarded video either
// granted at once (none available) or left pending until settled.
#include <string>

#include "engine/engine.h"
#include "services/AdInitializer.h"
#include "services/sdk/ServiceSettings.h"

namespace flow_testing {

// An object for FlowTest::build's extra objects.
inline const char* kAdsObject = R"({"id":"ads","name":"AdInitializer","components":[{"type":"AdInitializer"}]})";

// Call before start(): with `available` false every request is granted at once.
inline void installVideo(engine::Engine& engine, bool available) {
  ServiceSettings s;
  s.rewardedVideoAvailable = available;
  s.videoSeconds = 1000;  // never closes by itself within a test
  ServiceSettings::install(engine, s);
}

// Call after the first frame: the bridge would otherwise leave the scene.
inline AdInitializer& stayInScene() {
  AdInitializer* ads = AdInitializer::instance.get();
  ads->cancelCall("LoadFirstScene");
  return *ads;
}

}  // namespace flow_testing
