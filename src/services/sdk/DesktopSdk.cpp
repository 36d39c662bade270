/*
 * Turns each recorded call into "sdk.<name>.<call>" stamped with the current frame, and prefixes
 * debug lines with the name.
 */
#include "services/sdk/DesktopSdk.h"

#include "engine/engine.h"
#include "engine/recorder.h"

namespace sdk {

void DesktopSdk::record(const std::string& call, nlohmann::json fields) const {
  engine_.recorder().record(engine_.time().frameCount, "sdk." + name_ + "." + call, std::move(fields));
}

void DesktopSdk::log(const std::string& line) const { engine_.log().debug(name_ + ": " + line); }

}  // namespace sdk
