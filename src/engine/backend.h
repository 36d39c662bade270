#pragma once
// What a platform backend (headless or SDL) provides to the engine. The
// engine records every platform call itself (engine/recorder.h) and then
// hands it to the backend to carry out.
#include <cstdint>
#include <string>

#include "engine/input.h"
#include "engine/math.h"

namespace engine {

class AudioClip;
class Engine;

// How a blow looks: the camera kicked by `kick` (1 a plain smash), the world
// flashed red, and the world's picture held for some frames.
struct Impact {
  float kick = 0;
  bool flash = false;
  int holdFrames = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Frame step 1. The engine derives the "this frame" edges from it.
  virtual InputSample sampleInput() = 0;
  // Frame step 7.
  virtual void render(Engine& engine) = 0;
  // Seconds the last frame took on the wall clock; headless returns its fixed step.
  virtual float frameSeconds() = 0;
  // True once the user closed the window.
  virtual bool closeRequested() { return false; }

  virtual void playOneShot(const AudioClip&, const Vec3& /*position*/, float /*volume*/) {}
  // Whether playOneShot() uses its position; a backend that mixes in stereo
  // without placing sounds leaves it false, and callers may pass any point.
  virtual bool placesSounds() const { return false; }
  virtual void sourcePlay(std::uint64_t /*sourceId*/, const AudioClip&, float /*volume*/, bool /*loop*/) {}
  virtual void sourceStop(std::uint64_t /*sourceId*/) {}
  virtual void sourceVolume(std::uint64_t /*sourceId*/, float /*volume*/) {}
  virtual void setAudioPaused(bool) {}
  virtual void openUrl(const std::string&) {}
  virtual void vibrate(float /*seconds*/) {}
  // Presentation only (a camera kick, a flash, a held picture); game time runs on.
  virtual void impact(const Impact&) {}
  // Scripted input from the test driver; it takes effect at the next sampled frame.
  virtual void scriptPointer(bool /*held*/) {}
  virtual void scriptPointerPosition(const Vec2& /*canvasPoint*/) {}
  virtual void scriptBack() {}
  // One line on what drawing cost so far (for --stats); empty when nothing is drawn.
  virtual std::string renderStats() const { return {}; }
  // Writes the last rendered frame to a PNG; false when this backend draws nothing.
  virtual bool screenshot(const std::string& /*file*/, std::string& error) {
    error = "screenshots need a window backend";
    return false;
  }
};

}  // namespace engine
