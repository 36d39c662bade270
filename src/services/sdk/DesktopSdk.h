#pragma once
// Common ground of the desktop stand-ins for the outside SDKs: they record
// every call in the engine's recorder as "sdk.<name>.<call>" (and what they
// raise as "sdk.<name>.event"), and they are advanced once per frame, after
// the routines, by ServiceSdks.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace sdk {

class DesktopSdk {
 public:
  DesktopSdk(engine::Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
  virtual ~DesktopSdk() = default;
  DesktopSdk(const DesktopSdk&) = delete;
  DesktopSdk& operator=(const DesktopSdk&) = delete;

  // Once per frame; `realSeconds` is the unscaled frame time, since the SDK's
  // own screens do not stop when the game's time scale does.
  virtual void pump(float /*realSeconds*/) {}

 protected:
  engine::Engine& engine() const { return engine_; }
  void record(const std::string& call, nlohmann::json fields = nlohmann::json::object()) const;
  void log(const std::string& line) const;

 private:
  engine::Engine& engine_;
  std::string name_;
};

}  // namespace sdk
