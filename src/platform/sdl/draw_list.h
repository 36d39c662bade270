#pragma once
// What the world and interface passes hand to the SDL submitter: triangles
// in output pixels with vertex colours and texture coordinates. Kept free of
// SDL so the passes can be checked without a window.
#include <algorithm>
#include <vector>

#include "engine/math.h"

namespace engine {
class Texture;
class Sprite;
}  // namespace engine

namespace platform {

// Where the 540 x 960 canvas sits in the output, in output pixels (y down).
struct Viewport {
  float x = 0, y = 0, width = 540, height = 960;
  float scale() const { return width / 540.f; }  // output pixels per canvas unit
  // Canvas units (bottom-left origin) to output pixels.
  engine::Vec2 fromCanvas(const engine::Vec2& p) const { return {x + p.x * scale(), y + (960.f - p.y) * scale()}; }
  engine::Vec2 toCanvas(const engine::Vec2& px) const { return {(px.x - x) / scale(), 960.f - (px.y - y) / scale()}; }
};

// The largest 9:16 rectangle centred in an output of the given pixel size.
inline Viewport letterbox(float outputWidth, float outputHeight) {
  Viewport v;
  const float scale = std::min(outputWidth / 540.f, outputHeight / 960.f);
  v.width = 540.f * scale;
  v.height = 960.f * scale;
  v.x = (outputWidth - v.width) / 2;
  v.y = (outputHeight - v.height) / 2;
  return v;
}

struct DrawVertex {
  float x = 0, y = 0;  // output pixels
  engine::Color color;
  float u = 0, v = 0;  // texture coordinates, v down as textures are stored
};

struct DrawTriangle {
  DrawVertex v[3];
  float depth = 0;                          // painter's key: larger is farther, drawn first
  const engine::Texture* texture = nullptr;  // null: plain colour
};

}  // namespace platform
