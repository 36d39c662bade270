#pragma once
// Reads PNG files back in tests, through libpng: a damaged file (a chunk CRC,
// the compressed stream) is refused rather than half read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/pixel_image.h"

namespace testing_support {

// False with `error` set when the bytes are not a valid PNG. Pictures with
// alpha come back as RGBA, the others as RGB, 8 bits a channel.
bool decodePng(const std::vector<std::uint8_t>& bytes, platform::PixelImage& out, std::string& error);
bool readPngFile(const std::string& file, platform::PixelImage& out, std::string& error);

}  // namespace testing_support
