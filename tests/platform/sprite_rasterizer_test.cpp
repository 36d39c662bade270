// Sprite definitions to pixels: every shape covers what it should and leaves
// the rest clear, layers and styles land where they are asked for. (Bad
// definitions are refused before they get here: tests/engine/asset_defs_test.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/asset_defs.h"
#include "platform/sdl/sprite_rasterizer.h"

namespace {

using Json = nlohmann::json;

// Alpha at a point given as fractions of the sprite, y up.
int alphaAt(const platform::PixelImage& im, float fx, float fy) {
  const int x = std::clamp(static_cast<int>(fx * static_cast<float>(im.width)), 0, im.width - 1);
  const int y = std::clamp(static_cast<int>((1 - fy) * static_cast<float>(im.height)), 0, im.height - 1);
  return im.at(x, y)[3];
}

engine::SpriteDef decoded(const Json& json, std::string& error) {
  engine::SpriteDef def;
  engine::decodeAssetDef(json, def, error);
  return def;
}

platform::SpriteRaster raster(const Json& json, std::string& error, float density = 1) {
  return platform::rasterizeSprite(decoded(json, error), density, nullptr);
}

// A definition that does not decode never reaches the painter, so it is never uniform.
bool uniform(const Json& json) {
  engine::SpriteDef def;
  std::string error;
  return engine::decodeAssetDef(json, def, error) && platform::isUniform(def);
}

TEST(SpriteRasterizer, EachShapeCoversItsOwnSilhouette) {
  struct Case {
    const char* shape;
    float inX, inY;    // a point inside the shape
    float outX, outY;  // a point of the box the shape leaves clear
  };
  const Case cases[] = {
      {"rect", 0.02f, 0.02f, -1, -1},       {"roundrect", 0.5f, 0.5f, 0.01f, 0.01f},
      {"circle", 0.5f, 0.5f, 0.05f, 0.05f}, {"ring", 0.5f, 0.96f, 0.5f, 0.5f},
      {"star", 0.5f, 0.5f, 0.15f, 0.85f},   {"heart", 0.5f, 0.45f, 0.5f, 0.97f},
      {"triangle", 0.5f, 0.2f, 0.1f, 0.9f}, {"diamond", 0.5f, 0.5f, 0.1f, 0.1f},
      {"hexagon", 0.5f, 0.5f, 0.03f, 0.5f}, {"cross", 0.5f, 0.9f, 0.1f, 0.1f},
      {"check", 0.39f, 0.23f, 0.85f, 0.15f}, {"arrow", 0.95f, 0.5f, 0.1f, 0.9f},
      {"coin", 0.5f, 0.5f, 0.03f, 0.03f},   {"chest", 0.5f, 0.3f, -1, -1},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto r = raster({{"shape", c.shape}, {"size", {100, 100}}, {"color", "#ff0000"}}, error);
    EXPECT_EQ(error, "") << c.shape;
    ASSERT_EQ(r.image.width, 100) << c.shape;
    EXPECT_GT(alphaAt(r.image, c.inX, c.inY), 200) << c.shape << " should cover (" << c.inX << ", " << c.inY << ")";
    if (c.outX >= 0) {
      EXPECT_LT(alphaAt(r.image, c.outX, c.outY), 30) << c.shape << " should leave (" << c.outX << ", " << c.outY << ") clear";
    }
  }
}

TEST(SpriteRasterizer, StylesAndLayersLandWhereAsked) {
  std::string error;
  // A vertical gradient runs from `color` at the top to `to` at the bottom.
  const auto g = raster({{"shape", "rect"}, {"size", {10, 100}}, {"color", "#ff0000"}, {"gradient", {{"to", "#0000ff"}}}}, error);
  EXPECT_GT(g.image.at(5, 1)[0], 240);
  EXPECT_GT(g.image.at(5, 98)[2], 240);

  // An outline keeps to the edge; the middle keeps the fill.
  const auto o = raster({{"shape", "rect"}, {"size", {40, 40}}, {"color", "#000000"}, {"outline", {{"color", "#ffffff"}, {"width", 4}}}}, error);
  EXPECT_GT(o.image.at(1, 20)[0], 200);
  EXPECT_LT(o.image.at(20, 20)[0], 20);

  // Later layers paint over earlier ones, inside their own rectangle (bottom-left origin).
  const auto l = raster({{"size", {100, 100}},
                         {"layers", Json::array({{{"shape", "rect"}, {"color", "#00ff00"}},
                                                 {{"shape", "rect"}, {"color", "#0000ff"}, {"rect", {0, 0, 50, 50}}}})}},
                        error);
  EXPECT_GT(l.image.at(10, 90)[2], 240);  // lower left, in picture rows
  EXPECT_GT(l.image.at(90, 10)[1], 240);  // upper right
  EXPECT_EQ(error, "");
}

// Interiors are filled a block at a time; what lies near an edge must still be
// painted pixel by pixel, however large the sprite.
TEST(SpriteRasterizer, LargeShapesKeepOutlinesAndShadowsAtTheirEdges) {
  std::string error;
  const auto o = raster({{"shape", "rect"}, {"size", {200, 200}}, {"color", "#000000"},
                         {"outline", {{"color", "#ffffff"}, {"width", 12}}}}, error);
  EXPECT_GT(o.image.at(10, 100)[0], 200);   // within the outline's width of the edge
  EXPECT_LT(o.image.at(16, 100)[0], 20);    // just past it: the fill
  EXPECT_LT(o.image.at(100, 100)[0], 20);   // the middle
  const auto c = raster({{"shape", "circle"}, {"size", {300, 300}}, {"color", "#ff0000"}}, error, 2);
  EXPECT_EQ(c.image.at(300, 300)[3], 255);  // centre
  EXPECT_EQ(c.image.at(30, 30)[3], 0);      // corner of the box
  const int edge = c.image.at(300, 1)[3];    // the top of the circle is anti-aliased, not cut
  EXPECT_GT(edge, 0);
  const auto s = raster({{"shape", "rect"}, {"size", {100, 100}}, {"rect", {20, 20, 60, 60}}, {"color", "#ffffff"},
                         {"shadow", {{"color", "#000000"}, {"offset", {0, -10}}, {"blur", 4}}}}, error);
  EXPECT_GT(s.image.at(50, 85)[3], 100);    // the shadow shows below the shape
  EXPECT_EQ(s.image.at(50, 95)[3], 0);      // and stops short of the bottom
  EXPECT_EQ(error, "");
}

TEST(SpriteRasterizer, OnlyAPlainFullRectangleIsUniform) {
  struct Case {
    const char* id;
    Json def;
    bool uniform;
  };
  const Case cases[] = {
      {"backdrop", {{"shape", "rect"}, {"color", "#1d1f33"}, {"size", {540, 960}}}, true},
      {"dimmer with alpha", {{"shape", "rect"}, {"color", "#000000"}, {"alpha", 0.75}, {"size", {540, 960}}}, true},
      {"no shape given", {{"color", "#ffffff"}}, true},
      {"rounded", {{"shape", "roundrect"}, {"size", {540, 960}}}, false},
      {"inset", {{"shape", "rect"}, {"inset", 4}}, false},
      {"part of the box", {{"shape", "rect"}, {"rect", {0, 0, 50, 100}}}, false},
      {"gradient", {{"shape", "rect"}, {"gradient", {{"to", "#000000"}}}}, false},
      {"outline", {{"shape", "rect"}, {"outline", {{"width", 2}}}}, false},
      {"shadow", {{"shape", "rect"}, {"shadow", {{"blur", 2}}}}, false},
      {"turned", {{"shape", "rect"}, {"rotation", 10}}, false},
      {"soft edge", {{"shape", "rect"}, {"softness", 6}}, false},
      {"layers", {{"layers", Json::array({{{"shape", "rect"}}})}}, false},
      {"nine-slice", {{"shape", "rect"}, {"border", 8}}, false},
      {"bad colour", {{"shape", "rect"}, {"color", "red"}}, false},
      {"not an object", Json::array({1}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(uniform(c.def), c.uniform) << c.id;
}

TEST(SpriteRasterizer, DensityScalesPixelsButNotTheBorder) {
  std::string error;
  const auto r = raster({{"shape", "roundrect"}, {"size", {100, 50}}, {"radius", 10}}, error, 2);
  EXPECT_EQ(r.image.width, 200);
  EXPECT_EQ(r.image.height, 100);
  EXPECT_FLOAT_EQ(r.border[0], 12);  // the radius plus a little, in interface units
  const auto huge = raster({{"shape", "rect"}, {"size", {5000, 100}}}, error, 4);
  EXPECT_LE(huge.image.width, 2048);
  const auto given = raster({{"shape", "rect"}, {"size", {100, 100}}, {"border", {1, 2, 3, 4}}}, error);
  EXPECT_FLOAT_EQ(given.border[3], 4);
}

TEST(SpriteRasterizer, TextLayersGoThroughThePainter) {
  std::vector<platform::TextRequest> seen;
  std::string error;
  platform::rasterizeSprite(
      decoded({{"shape", "text"}, {"text", "$"}, {"size", {60, 40}}, {"color", "#ffd166"}}, error), 1,
      [&](platform::PaintBuffer&, const platform::TextRequest& q) { seen.push_back(q); });
  EXPECT_EQ(error, "");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "$");
  EXPECT_FLOAT_EQ(seen[0].centreX, 30);
  EXPECT_FLOAT_EQ(seen[0].pixelHeight, 40);
}

}  // namespace
