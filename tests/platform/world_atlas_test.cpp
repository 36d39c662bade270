// The world atlas: each texture lands inside a border copied from its
// opposite edges (so sampling at a tile's edge continues into the next
// tile), smooth textures are enlarged with their filtering done ahead, and
// a texture that does not fit leaves the atlas as it was.
#include "platform/sdl/world_atlas.h"

#include <gtest/gtest.h>

namespace {

using platform::AtlasRect;
using platform::PixelImage;
using platform::WorldAtlas;

// A picture whose every pixel tells where it came from.
PixelImage numbered(int w, int h) {
  PixelImage im;
  im.width = w;
  im.height = h;
  im.pixels.resize(static_cast<std::size_t>(w * h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = im.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 10);
      p[1] = static_cast<std::uint8_t>(y * 10);
      p[2] = 7;
      p[3] = 255;
    }
  return im;
}

// The atlas pixel at (dx, dy) from a rectangle's first corner.
const std::uint8_t* atlasPixel(const WorldAtlas& a, const AtlasRect& r, int dx, int dy) {
  const int x = static_cast<int>(r.u0 * static_cast<float>(a.side()) + 0.5f) + dx;
  const int y = static_cast<int>(r.v0 * static_cast<float>(a.side()) + 0.5f) + dy;
  return a.image().at(x, y);
}

TEST(WorldAtlas, SharpTexturesKeepTheirPixelsInsideAWrappedBorder) {
  WorldAtlas atlas(256);
  AtlasRect r;
  ASSERT_TRUE(atlas.add(numbered(8, 4), true, r));
  EXPECT_FLOAT_EQ((r.u1 - r.u0) * 256, 8);  // as it is: sharp patterns are not enlarged
  EXPECT_FLOAT_EQ((r.v1 - r.v0) * 256, 4);
  EXPECT_EQ(atlasPixel(atlas, r, 3, 2)[0], 30);
  EXPECT_EQ(atlasPixel(atlas, r, 3, 2)[1], 20);
  // Left of the first column is the last one; above the first row, the last row.
  EXPECT_EQ(atlasPixel(atlas, r, -1, 0)[0], 70);
  EXPECT_EQ(atlasPixel(atlas, r, 0, -1)[1], 30);
  EXPECT_EQ(atlasPixel(atlas, r, 8, 0)[0], 0);  // right of the last column: the first
  EXPECT_EQ(atlasPixel(atlas, r, 0, 4)[1], 0);
}

TEST(WorldAtlas, SmoothTexturesAreEnlargedWithTheirFilteringDone) {
  WorldAtlas atlas(1024);
  AtlasRect r;
  ASSERT_TRUE(atlas.add(numbered(64, 64), false, r));
  EXPECT_FLOAT_EQ((r.u1 - r.u0) * 1024, 256);
  // Between source columns 10 and 11 (100 and 110) the values run evenly.
  const int a = atlasPixel(atlas, r, 42, 0)[0], b = atlasPixel(atlas, r, 44, 0)[0];
  EXPECT_GT(a, 100);
  EXPECT_LT(a, b);
  EXPECT_LT(b, 110);
}

TEST(WorldAtlas, PlainColourReadsWhiteAndAFullAtlasRefusesUnchanged) {
  WorldAtlas atlas(64);
  const AtlasRect& w = atlas.white();
  EXPECT_EQ(w.u0, w.u1);  // one point: filtering never reaches a neighbour
  const std::uint8_t* p = atlas.image().at(static_cast<int>(w.u0 * 64), static_cast<int>(w.v0 * 64));
  EXPECT_EQ(p[0] + p[1] + p[2] + p[3], 4 * 255);
  atlas.takeDirtyRows();
  AtlasRect r;
  EXPECT_FALSE(atlas.add(numbered(100, 10), true, r));  // wider than the atlas
  EXPECT_TRUE(atlas.add(numbered(20, 20), true, r));
  EXPECT_FALSE(atlas.add(numbered(40, 40), true, r));  // no room left below
  const auto [first, end] = atlas.takeDirtyRows();
  EXPECT_EQ(end - first, 24);  // only the rows of the one that fitted
}

}  // namespace
