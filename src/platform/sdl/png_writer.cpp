/*
 * Turns a PixelImage into PNG bytes in memory with libpng, then puts them on disk through a
 * temporary neighbour file. encodePng reports any trouble as an empty vector, and writePng relies
 * on that: it opens no file until it holds a complete encoded picture.
 */
#include "platform/sdl/png_writer.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform {

std::vector<std::uint8_t> encodePng(const PixelImage& im) {
  if (im.width <= 0 || im.height <= 0 || (im.channels != 3 && im.channels != 4)) return {};
  const std::size_t expected =
      static_cast<std::size_t>(im.width) * static_cast<std::size_t>(im.height) * static_cast<std::size_t>(im.channels);
  // libpng gets a bare pointer without a length, so a buffer of another size must be turned away
  // here; 2 by 2 RGBA needs exactly 16 bytes.
  if (im.pixels.size() != expected) return {};

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(im.width);
  image.height = static_cast<png_uint_32>(im.height);
  image.format = im.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Asked for the size first, then written into a buffer of exactly that size.
  png_alloc_size_t size = 0;
  // A row stride of 0 tells libpng that the rows are tightly packed, top row first.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, im.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  const bool written = png_image_write_to_memory(&image, out.data(), &size, 0, im.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!written) return {};
  out.resize(size);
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
  // The temporary file lies in the target's own directory, so the rename can replace an older
  // picture in one step.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::remove(temp.c_str());
    return error = "cannot write \"" + file + "\": " + ec.message(), false;
  }
  return true;
}

}  // namespace platform
