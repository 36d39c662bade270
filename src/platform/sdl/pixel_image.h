#pragma once
// A plain 8-bit picture in memory: what rasterised sprites and textures,
// screenshots and the PNG encoder exchange. Rows run top to bottom; colour
// is not premultiplied by alpha.
#include <cstdint>
#include <vector>

namespace platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  int channels = 4;                  // 3 (RGB) or 4 (RGBA)
  std::vector<std::uint8_t> pixels;  // width * height * channels bytes

  std::uint8_t* at(int x, int y) {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(channels);
  }
  const std::uint8_t* at(int x, int y) const { return const_cast<PixelImage*>(this)->at(x, y); }
};

}  // namespace platform
