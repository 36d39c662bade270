#pragma once
// Synthesises a clip definition into mono samples in [-1, 1]: a tone (sine,
// square, saw, triangle, noise) with a frequency sweep and an envelope, or a
// short tune ("music") from a tempo and note names.
#include <string>
#include <vector>

#include "engine/asset_defs.h"

namespace platform {

// `name` seeds the noise, so a clip sounds the same every time it is made.
std::vector<float> synthesizeClip(const engine::ClipDef& def, const std::string& name, int sampleRate);

}  // namespace platform
