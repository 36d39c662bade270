#pragma once
// Encodes 8-bit RGB or RGBA pictures as PNG, through libpng.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/pixel_image.h"

namespace platform {

// The PNG file's bytes; empty when the image's size and buffer disagree.
std::vector<std::uint8_t> encodePng(const PixelImage& image);
// Writes the file; false with `error` set (and no partial file left) on failure.
bool writePng(const std::string& file, const PixelImage& image, std::string& error);

}  // namespace platform
