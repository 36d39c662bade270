// World texture definitions to pixels: each pattern varies the way it says
// and noise tiles seamlessly. (Bad fields: tests/engine/asset_defs_test.)
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/asset_defs.h"
#include "platform/sdl/texture_rasterizer.h"

namespace {

using Json = nlohmann::json;

platform::TextureRaster texture(const Json& json, const std::string& name, std::string& error) {
  engine::TextureDef def;
  engine::decodeAssetDef(json, def, error);
  return platform::rasterizeTexture(def, name);
}

int red(const platform::PixelImage& im, int x, int y) { return im.at(x, y)[0]; }

TEST(TextureRasterizer, PatternsVaryAlongTheirAxis) {
  std::string error;
  const auto plain = texture({{"color", "#804020"}}, "p", error);
  EXPECT_EQ(red(plain.image, 0, 0), red(plain.image, 63, 63));

  // Default stripes stand upright: colour changes along u (x), not along v.
  const auto s = texture({{"color", "#ff0000"}, {"pattern", "stripes"}, {"color2", "#000000"}}, "s", error);
  EXPECT_NE(red(s.image, 1, 5), red(s.image, 5, 5));
  for (int y = 0; y < 64; y += 9) EXPECT_EQ(red(s.image, 1, y), red(s.image, 1, 0)) << y;
  const auto sv = texture({{"pattern", "stripes"}, {"direction", "v"}, {"color2", "#000000"}}, "sv", error);
  EXPECT_NE(red(sv.image, 5, 1), red(sv.image, 5, 5));
  EXPECT_EQ(red(sv.image, 1, 1), red(sv.image, 60, 1));

  const auto c = texture({{"pattern", "checker"}, {"color2", "#000000"}, {"count", 2}}, "c", error);
  EXPECT_NE(red(c.image, 10, 10), red(c.image, 50, 10));
  EXPECT_EQ(red(c.image, 10, 10), red(c.image, 50, 50));
  EXPECT_EQ(error, "");
}

TEST(TextureRasterizer, NoiseTilesWithoutASeam) {
  std::string error;
  const auto n = texture({{"pattern", "noise"}, {"color2", "#000000"}, {"size", 128}}, "n", error);
  int seam = 0, inside = 0;
  for (int y = 0; y < 128; ++y) {
    seam += std::abs(red(n.image, 127, y) - red(n.image, 0, y));
    inside += std::abs(red(n.image, 64, y) - red(n.image, 63, y));
  }
  // Across the wrap the picture changes no more than between neighbours inside it.
  EXPECT_LE(seam, inside * 2 + 128);
  EXPECT_FALSE(n.sharp);
}

TEST(TextureRasterizer, RepeatIsPassedOn) {
  std::string error;
  const auto r = texture({{"repeat", {2, 6}}}, "r", error);
  EXPECT_FLOAT_EQ(r.repeat.y, 6);
  EXPECT_EQ(error, "");
}

}  // namespace
