#include "platform/sdl/texture_rasterizer.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/sdl/def_reader.h"

namespace platform {
namespace {

using engine::Color;

// Smooth value noise on a lattice that wraps at `cells`, so the texture tiles.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
  auto lattice = [&](int x, int y) {
    x = ((x % cells) + cells) % cells;
    y = ((y % cells) + cells) % cells;
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 374761393u) ^ (static_cast<std::uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
  };
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

TextureRaster rasterizeTexture(const nlohmann::json& def, const std::string& name, std::string& error) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  const std::string where = "texture \"" + name + "\"";
  if (!def.is_object()) error = where + ": expected an object such as {\"color\": \"#3a3d5c\", \"pattern\": \"stripes\"}";
  DefReader r(def.is_object() ? def : kEmpty, where);
  const Color c1 = r.color("color", {1, 1, 1, 1});
  const std::string pattern = r.choice("pattern", {"plain", "stripes", "checker", "noise", "dots", "grid"});
  const Color c2 = r.color("color2", {c1.r * 0.7f, c1.g * 0.7f, c1.b * 0.7f, c1.a});
  const int size = r.integer("size", 64, 2, 1024);
  const int count = r.integer("count", pattern == "noise" ? 6 : 8, 1, 256);
  const float width = r.number("width", 0.5f, 0.01f, 0.99f);
  const std::string direction = r.choice("direction", {"u", "v"});
  TextureRaster out;
  out.sharp = r.choice("filter", {pattern == "noise" ? "smooth" : "sharp", pattern == "noise" ? "sharp" : "smooth"}) == "sharp";
  out.repeat = r.pair("repeat", {1, 1});
  if (out.repeat.x <= 0 || out.repeat.y <= 0 || out.repeat.x > 256 || out.repeat.y > 256) {
    r.fail("repeat", "[u, v] between 0 and 256");
    out.repeat = {1, 1};
  }
  if (!r.ok() && error.empty()) error = r.error();

  std::uint32_t seed = 2166136261u;
  for (char ch : name) seed = (seed ^ static_cast<std::uint8_t>(ch)) * 16777619u;

  PixelImage& im = out.image;
  im.width = im.height = size;
  im.channels = 4;
  im.pixels.resize(static_cast<std::size_t>(size * size) * 4);
  const float n = static_cast<float>(count);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Texture coordinates with v up, sampled at pixel centres.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = 1.f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      float t = 0;  // 0: color, 1: color2
      if (pattern == "stripes") {
        // The colour changes along `direction`: with "u" the bands stand
        // upright in the picture and a u offset (a belt's scroll) moves them.
        const float s = direction == "u" ? u : v;
        t = std::fmod(s * n, 1.f) < width ? 0.f : 1.f;
      } else if (pattern == "checker") {
        t = ((static_cast<int>(u * n) + static_cast<int>(v * n)) % 2) ? 1.f : 0.f;
      } else if (pattern == "noise") {
        t = 0.65f * valueNoise(u, v, count, seed) + 0.35f * valueNoise(u, v, count * 4, seed * 31u);
      } else if (pattern == "dots") {
        const float fu = std::fmod(u * n, 1.f) - 0.5f, fv = std::fmod(v * n, 1.f) - 0.5f;
        t = std::sqrt(fu * fu + fv * fv) < width * 0.5f ? 1.f : 0.f;
      } else if (pattern == "grid") {
        const float fu = std::fmod(u * n, 1.f), fv = std::fmod(v * n, 1.f);
        const float line = (1 - width) * 0.5f;
        t = (fu < line || fv < line) ? 1.f : 0.f;
      }
      const Color c = Color::lerp(c1, c2, t);
      std::uint8_t* p = im.at(x, y);
      p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
      p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
    }
  return out;
}

}  // namespace platform
