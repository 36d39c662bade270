// The driver's "screenshot" op: {"op":"screenshot","file":"F"} writes the
// current frame to a PNG when a window backend draws (--window or
// --screenshot); headless runs answer ok:false.
#include "app/driver.h"
#include "engine/engine.h"

namespace app {
namespace {

Json screenshotOp(DriverSession& s, const Json& req) {
  if (!req.contains("file") || !req["file"].is_string() || req["file"].get<std::string>().empty())
    return DriverSession::fail("screenshot needs \"file\": the PNG to write");
  std::string error;
  if (!s.engine().backend().screenshot(req["file"].get<std::string>(), error)) return DriverSession::fail(error);
  return DriverSession::ok();
}

const bool kRegistered = [] {
  DriverOps::add("screenshot", screenshotOp);
  return true;
}();

}  // namespace
}  // namespace app
