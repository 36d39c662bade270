#pragma once
// The world's textures packed into one picture, so the whole world pass is
// a single draw: every change of texture costs the renderer more than the
// triangles it draws. Plain-coloured triangles sample a white block of the
// same picture. Each texture is surrounded by a border copied from its
// opposite edges, so filtering at a tile's edge blends with the next tile
// exactly as a wrapping texture would. Sharp (nearest-filtered) patterns
// are enlarged a few times first, so the atlas's smooth filtering leaves
// their edges crisp. No SDL here: the cache uploads what changed.
#include <utility>

#include "platform/sdl/pixel_image.h"

namespace platform {

// A texture's place in the atlas, in atlas texture coordinates.
struct AtlasRect {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class WorldAtlas {
 public:
  static constexpr int kBorder = 2;        // pixels of wrapped copy around each texture
  static constexpr int kSmoothSide = 256;  // smooth patterns are enlarged towards this size

  explicit WorldAtlas(int side = 1024);

  // Packs `image` (RGBA); false when it does not fit, and nothing changes.
  bool add(const PixelImage& image, bool sharp, AtlasRect& out);
  // The white block for plain-coloured triangles (the centre of it, so
  // filtering never reaches its neighbours).
  const AtlasRect& white() const { return white_; }

  const PixelImage& image() const { return image_; }
  int side() const { return image_.width; }
  // The rows changed since the last call, as [first, end); empty when none.
  std::pair<int, int> takeDirtyRows();

 private:
  bool place(int w, int h, int& x, int& y);
  void markDirty(int y0, int y1);

  PixelImage image_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyFirst_ = 0, dirtyEnd_ = 0;
  AtlasRect white_;
};

}  // namespace platform
