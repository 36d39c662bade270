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

// The interface is 540 units wide. A 9:16 output shows 960 units of height;
// a taller one (up to a 9:20 phone) shows more, so its pages anchor to the
// real top and bottom instead of sitting in bars.
inline constexpr float kCanvasWidth = 540.f;
inline constexpr float kCanvasHeight = 960.f;
inline constexpr float kTallestCanvasHeight = 1200.f;

// Where the canvas sits in the output, in output pixels (y down).
struct Viewport {
  float x = 0, y = 0, width = kCanvasWidth, height = kCanvasHeight;
  float canvasHeight = kCanvasHeight;  // interface units from bottom to top
  float scale() const { return width / kCanvasWidth; }  // output pixels per canvas unit
  // Canvas units (bottom-left origin) to output pixels.
  engine::Vec2 fromCanvas(const engine::Vec2& p) const { return {x + p.x * scale(), y + (canvasHeight - p.y) * scale()}; }
  engine::Vec2 toCanvas(const engine::Vec2& px) const {
    return {(px.x - x) / scale(), canvasHeight - (px.y - y) / scale()};
  }
};

// The largest rectangle centred in an output of the given pixel size whose
// shape lies between 9:16 and 9:20: full width on a tall phone, letterboxed
// beyond that or on a wide window.
inline Viewport letterbox(float outputWidth, float outputHeight) {
  Viewport v;
  // An output within a pixel of 9:16 keeps exactly 960 units.
  const float extraPixels = outputHeight - outputWidth * kCanvasHeight / kCanvasWidth;
  v.canvasHeight = extraPixels <= 1 || outputWidth <= 0
                       ? kCanvasHeight
                       : std::min(kCanvasWidth * outputHeight / outputWidth, kTallestCanvasHeight);
  const float scale = std::min(outputWidth / kCanvasWidth, outputHeight / v.canvasHeight);
  v.width = kCanvasWidth * scale;
  v.height = v.canvasHeight * scale;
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
