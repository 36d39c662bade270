/*
 * Decodes PNG bytes into a PixelImage with libpng's simplified read calls; the file version loads
 * everything into memory and passes it on. The picture is built in a local image and moved to
 * `out` at the very end, so a failed decode leaves `out` as it was.
 */
#include "platform/png_reader.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace testing_support {

bool decodePng(const std::vector<std::uint8_t>& bytes, platform::PixelImage& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return error = std::string("not a PNG: ") + image.message, false;
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Must be set before the size is computed and the pixels are read: libpng converts to this
  // format, palette and grey pictures included.
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  platform::PixelImage im;
  im.width = static_cast<int>(image.width);
  im.height = static_cast<int>(image.height);
  im.channels = alpha ? 4 : 3;
  im.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, im.pixels.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  out = std::move(im);
  return true;
}

bool readPngFile(const std::string& file, platform::PixelImage& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot read " + file, false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodePng(bytes, out, error);
}

}  // namespace testing_support
