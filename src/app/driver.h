#pragma once
// The JSON-lines test driver: one request object per line on stdin, exactly
// one reply object per line on stdout, in order. A bad line or request gets
// {"ok": false, "error": "..."} and the session goes on; EOF or "quit" ends it.
// Ops live in a registry so each subsystem can add its own (see DriverOps).
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

using Json = nlohmann::json;

class DriverSession {
 public:
  DriverSession(engine::Engine& engine, float frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {}

  engine::Engine& engine() { return engine_; }
  float frameSeconds() const { return frameSeconds_; }

  // Handles one request line; returns the reply (never throws).
  Json handleLine(const std::string& line);
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // Helpers for ops.
  static Json ok(Json fields = Json::object());
  static Json fail(const std::string& error);
  // The selected object, or null with `reply` set to the failure to send.
  engine::SceneObject* selectOrFail(const Json& request, Json& reply);
  engine::Component* componentOrFail(engine::SceneObject& object, const Json& request, Json& reply);
  void stepFrames(long frames);
  // References as {"ref": PATH} (or null); assets by name.
  engine::EncodeContext& encoder();
  engine::DecodeContext& decoder();

 private:
  engine::Engine& engine_;
  float frameSeconds_;
  bool quit_ = false;
};

class DriverOps {
 public:
  using Op = std::function<Json(DriverSession&, const Json& request)>;
  static bool add(const std::string& name, Op op);
  static const Op* find(const std::string& name);
  static std::vector<std::string> names();
};

// Runs the driver loop over the streams until EOF or "quit". Returns the exit status.
int runDriver(engine::Engine& engine, float frameSeconds, std::istream& in, std::ostream& out);

}  // namespace app
