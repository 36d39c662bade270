#pragma once
// Plays a clip when the smashing collider touches its object.
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reflect.h"

class OnTriggerSound : public engine::Component {
  SB_COMPONENT(OnTriggerSound)
 public:
  const engine::AudioClip* Clip = nullptr;

 protected:
  void triggerEntered(engine::Collider& other) override;
};
