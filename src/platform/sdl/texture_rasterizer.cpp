/*
 * Computes a square RGBA picture for a world texture from its definition. For each pixel the
 * chosen pattern yields a mix value t between 0 and 1, which blends the definition's two colours.
 * The noise pattern takes its seed from the texture's name, so the same name and definition give
 * the same picture each time.
 */
#include "platform/sdl/texture_rasterizer.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace platform {
namespace {

using engine::Color;

// Smooth value noise on a lattice that wraps at `cells`, so the texture tiles.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
  // Hashes a lattice point and the seed to a value from 0 to 1. It keeps no state, so neighbouring
  // pixels agree on the corners they share.
  auto lattice = [&](int x, int y) {
    // The second remainder keeps negative indices in range: with 4 cells, 4 becomes 0 and -1
    // becomes 3. `cells` must be above zero.
    x = ((x % cells) + cells) % cells;
    y = ((y % cells) + cells) % cells;
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 374761393u) ^ (static_cast<std::uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
  };
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Eases the fraction so the slope is zero at lattice points, which hides creases between cells.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  // Blends along x on the two rows, then between the rows by fy; the result stays within 0 to 1.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

TextureRaster rasterizeTexture(const engine::TextureDef& def, const std::string& name) {
  using engine::TexturePattern;
  const Color c1 = def.color;
  const TexturePattern pattern = def.pattern;
  const Color c2 = def.secondColor();
  const int size = def.size;
  const int count = def.cells();
  const float width = def.width;
  TextureRaster out;
  out.sharp = def.sharp();
  out.repeat = def.repeat;

  std::uint32_t seed = 2166136261u;
  // Mixes in each byte of the name in order, so names with the same letters rearranged normally
  // get different noise.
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
      // Row 0 is the top of the picture: with size 4 it gets v = 0.875 and the last row 0.125.
      const float v = 1.f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      // A pattern that matches no branch below keeps 0 and comes out as the plain first colour.
      float t = 0;  // 0: color, 1: color2
      if (pattern == TexturePattern::Stripes) {
        // The colour changes along `direction`: with "u" the bands stand
        // upright in the picture and a u offset (a belt's scroll) moves them.
        const float s = def.direction == engine::TextureAxis::U ? u : v;
        // With 4 cells and width 0.5, s = 0.3 gives 1.2, whose fraction 0.2 is below 0.5, so the
        // first colour.
        t = std::fmod(s * n, 1.f) < width ? 0.f : 1.f;
      } else if (pattern == TexturePattern::Checker) {
        // With 4 cells, u = 0.3 and v = 0.6 fall in cells 1 and 2; the odd sum picks the second
        // colour.
        t = ((static_cast<int>(u * n) + static_cast<int>(v * n)) % 2) ? 1.f : 0.f;
      } else if (pattern == TexturePattern::Noise) {
        // The weights add up to 1, keeping t in range. The finer layer uses a whole multiple of
        // the cells, so it still tiles.
        t = 0.65f * valueNoise(u, v, count, seed) + 0.35f * valueNoise(u, v, count * 4, seed * 31u);
      } else if (pattern == TexturePattern::Dots) {
        const float fu = std::fmod(u * n, 1.f) - 0.5f, fv = std::fmod(v * n, 1.f) - 0.5f;
        // `width` is the dot's diameter as a share of its cell.
        t = std::sqrt(fu * fu + fv * fv) < width * 0.5f ? 1.f : 0.f;
      } else if (pattern == TexturePattern::Grid) {
        const float fu = std::fmod(u * n, 1.f), fv = std::fmod(v * n, 1.f);
        // Width 0.8 gives 0.1: a strip a tenth of a cell wide along its low u and low v edges.
        const float line = (1 - width) * 0.5f;
        t = (fu < line || fv < line) ? 1.f : 0.f;
      }
      const Color c = Color::lerp(c1, c2, t);
      std::uint8_t* p = im.at(x, y);
      // Channels must lie within 0 to 1 for the rounded value to fit in a byte.
      p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
      p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
    }
  return out;
}

}  // namespace platform
