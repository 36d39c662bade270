#pragma once
// Turns a sprite definition (content/assets/*.json, see docs/assets.md) into
// pixels: each layer is a shape given as a signed distance, so edges,
// outlines, soft shadows and gradients come out smooth at any density.
#include <functional>
#include <string>

#include "engine/asset_defs.h"
#include "engine/math.h"
#include "platform/sdl/pixel_image.h"

namespace platform {

// Premultiplied RGBA floats, y up (row 0 is the bottom), in pixels.
class PaintBuffer {
 public:
  PaintBuffer(int width, int height)
      : width_(width), height_(height), px_(static_cast<std::size_t>(width * height) * 4, 0.f) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Lays `color` (straight alpha) over the pixel with the given coverage in [0, 1].
  void blend(int x, int y, const engine::Color& color, float coverage);
  PixelImage toImage() const;  // straight alpha, rows top to bottom

 private:
  int width_, height_;
  std::vector<float> px_;
};

// Draws a "text" layer: the string centred on (centreX, centreY), `pixelHeight` tall.
struct TextRequest {
  std::string text;
  bool bold = true;
  float centreX = 0, centreY = 0, pixelHeight = 0;
  engine::Color color;
};
using TextPainter = std::function<void(PaintBuffer&, const TextRequest&)>;

struct SpriteRaster {
  PixelImage image;
  float border[4] = {0, 0, 0, 0};  // nine-slice insets in interface units: left, bottom, right, top
};

// Rasterises `def` at `density` pixels per interface unit.
SpriteRaster rasterizeSprite(const engine::SpriteDef& def, float density, const TextPainter& text);

// True when `def` paints one plain rectangle over the whole sprite, so every
// pixel is the same colour and a few pixels stretched look like many.
bool isUniform(const engine::SpriteDef& def);

// Only the nine-slice insets of `def` (what rasterizeSprite puts in `border`),
// without painting anything.
void spriteInsets(const engine::SpriteDef& def, float out[4]);

}  // namespace platform
