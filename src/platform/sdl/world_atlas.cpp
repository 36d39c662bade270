#include "platform/sdl/world_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

WorldAtlas::WorldAtlas(int side) {
  image_.width = image_.height = std::max(side, 16);
  image_.channels = 4;
  image_.pixels.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 0);
  // An 8 x 8 white block in the first corner; triangles sample its centre.
  int x = 0, y = 0;
  place(8, 8, x, y);
  for (int row = 0; row < 8; ++row) std::memset(image_.at(x, y + row), 255, 8 * 4);
  const float centre = 4.f / static_cast<float>(image_.width);
  white_ = {centre, centre, centre, centre};
  markDirty(0, 8);
}

bool WorldAtlas::place(int w, int h, int& x, int& y) {
  // Shelves: left to right along a row as tall as its tallest entry.
  if (w > image_.width) return false;
  if (shelfX_ + w > image_.width) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > image_.height) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

bool WorldAtlas::add(const PixelImage& src, bool sharp, AtlasRect& out) {
  if (src.width <= 0 || src.height <= 0 || src.channels != 4) return false;
  // The atlas is sampled without filtering: sharp patterns go in as they
  // are, smooth ones enlarged with their filtering done here.
  const int scale = sharp ? 1 : std::clamp(kSmoothSide / std::max(src.width, src.height), 1, 4);
  const int w = src.width * scale, h = src.height * scale;
  int x = 0, y = 0;
  if (!place(w + 2 * kBorder, h + 2 * kBorder, x, y)) return false;
  auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  // Every atlas pixel of the entry, border included, is the source at the
  // point it stands for, wrapping round at the edges.
  for (int ay = 0; ay < h + 2 * kBorder; ++ay) {
    const float fy = (static_cast<float>(wrap(ay - kBorder, h)) + 0.5f) / static_cast<float>(scale) - 0.5f;
    const int y0 = static_cast<int>(std::floor(fy));
    const float ty = fy - static_cast<float>(y0);
    for (int ax = 0; ax < w + 2 * kBorder; ++ax) {
      std::uint8_t* o = image_.at(x + ax, y + ay);
      if (scale == 1) {
        std::memcpy(o, src.at(wrap(ax - kBorder, w), wrap(ay - kBorder, h)), 4);
        continue;
      }
      const float fx = (static_cast<float>(wrap(ax - kBorder, w)) + 0.5f) / static_cast<float>(scale) - 0.5f;
      const int x0 = static_cast<int>(std::floor(fx));
      const float tx = fx - static_cast<float>(x0);
      const std::uint8_t* a = src.at(wrap(x0, src.width), wrap(y0, src.height));
      const std::uint8_t* b = src.at(wrap(x0 + 1, src.width), wrap(y0, src.height));
      const std::uint8_t* c = src.at(wrap(x0, src.width), wrap(y0 + 1, src.height));
      const std::uint8_t* d = src.at(wrap(x0 + 1, src.width), wrap(y0 + 1, src.height));
      for (int k = 0; k < 4; ++k) {
        const float top = static_cast<float>(a[k]) + (static_cast<float>(b[k]) - static_cast<float>(a[k])) * tx;
        const float bottom = static_cast<float>(c[k]) + (static_cast<float>(d[k]) - static_cast<float>(c[k])) * tx;
        o[k] = static_cast<std::uint8_t>(top + (bottom - top) * ty + 0.5f);
      }
    }
  }
  const float side = static_cast<float>(image_.width);
  out = {static_cast<float>(x + kBorder) / side, static_cast<float>(y + kBorder) / side,
         static_cast<float>(x + kBorder + w) / side, static_cast<float>(y + kBorder + h) / side};
  markDirty(y, y + h + 2 * kBorder);
  return true;
}

void WorldAtlas::markDirty(int y0, int y1) {
  if (dirtyFirst_ == dirtyEnd_) {
    dirtyFirst_ = y0;
    dirtyEnd_ = y1;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, y0);
    dirtyEnd_ = std::max(dirtyEnd_, y1);
  }
}

std::pair<int, int> WorldAtlas::takeDirtyRows() {
  const std::pair<int, int> rows{dirtyFirst_, dirtyEnd_};
  dirtyFirst_ = dirtyEnd_ = 0;
  return rows;
}

}  // namespace platform
