#pragma once
// Turns a world texture definition into pixels: a plain colour, stripes, a
// checker, dots, a grid or soft noise between two colours.
#include <string>

#include "engine/asset_defs.h"
#include "engine/math.h"
#include "platform/sdl/pixel_image.h"

namespace platform {

struct TextureRaster {
  PixelImage image;
  engine::Vec2 repeat{1, 1};  // how often the picture repeats across a face's 0..1 coordinates
  bool sharp = true;          // hard-edged patterns are sampled without blurring
};

// `name` seeds the noise, so each texture's grain is its own and never changes.
TextureRaster rasterizeTexture(const engine::TextureDef& def, const std::string& name);

}  // namespace platform
