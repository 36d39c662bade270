#pragma once
// A PNG reader for tests only: checks every chunk CRC and the zlib Adler-32,
// inflates stored, fixed and dynamic Huffman blocks and undoes the five row
// filters, so the encoder is checked against the format, not against itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/pixel_image.h"

namespace testing_support {

// False with `error` set when the bytes are not a valid 8-bit RGB/RGBA PNG.
bool decodePng(const std::vector<std::uint8_t>& bytes, platform::PixelImage& out, std::string& error);
bool readPngFile(const std::string& file, platform::PixelImage& out, std::string& error);

}  // namespace testing_support
