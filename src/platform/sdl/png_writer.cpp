#include "platform/sdl/png_writer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/zlib_stream.h"

namespace platform {
namespace {

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& body) {
  put32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Each row gets the filter whose output has the smallest sum of magnitudes,
// the usual heuristic; flat interface colour then becomes long zero runs.
std::vector<std::uint8_t> filterRows(const PixelImage& im) {
  const std::size_t stride = static_cast<std::size_t>(im.width) * static_cast<std::size_t>(im.channels);
  const std::size_t bpp = static_cast<std::size_t>(im.channels);
  std::vector<std::uint8_t> out;
  out.reserve((stride + 1) * static_cast<std::size_t>(im.height));
  std::vector<std::uint8_t> zero(stride, 0), candidate(stride), best(stride);
  for (int y = 0; y < im.height; ++y) {
    const std::uint8_t* row = im.pixels.data() + stride * static_cast<std::size_t>(y);
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    long bestScore = -1;
    std::uint8_t bestType = 0;
    for (std::uint8_t type = 0; type <= 4; ++type) {
      long score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
        int predicted = 0;
        switch (type) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = paeth(a, b, c); break;
          default: break;
        }
        const auto v = static_cast<std::uint8_t>(row[i] - predicted);
        candidate[i] = v;
        score += v < 128 ? v : 256 - v;
      }
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        best.swap(candidate);
      }
    }
    out.push_back(bestType);
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  const auto& t = crcTable();
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = t[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> encodePng(const PixelImage& im) {
  if (im.width <= 0 || im.height <= 0 || (im.channels != 3 && im.channels != 4)) return {};
  const std::size_t expected =
      static_cast<std::size_t>(im.width) * static_cast<std::size_t>(im.height) * static_cast<std::size_t>(im.channels);
  if (im.pixels.size() != expected) return {};

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(im.width));
  put32(header, static_cast<std::uint32_t>(im.height));
  header.push_back(8);                                   // bits per channel
  header.push_back(im.channels == 4 ? 6 : 2);            // RGBA or RGB
  header.insert(header.end(), {0, 0, 0});                // deflate, adaptive filters, no interlace
  chunk(out, "IHDR", header);
  const std::vector<std::uint8_t> filtered = filterRows(im);
  chunk(out, "IDAT", zlibCompress(filtered.data(), filtered.size()));
  chunk(out, "IEND", {});
  return out;
}

bool writePng(const std::string& file, const PixelImage& image, std::string& error) {
  const std::vector<std::uint8_t> bytes = encodePng(image);
  if (bytes.empty()) return error = "the picture to write has no pixels or a wrong size", false;
  // Written aside and renamed, so a failed write never leaves half a file under the name.
  const std::string temp = file + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write \"" + file + "\"", false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return error = "writing \"" + file + "\" failed (disk full?)", false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::remove(temp.c_str());
    return error = "cannot write \"" + file + "\": " + ec.message(), false;
  }
  return true;
}

}  // namespace platform
