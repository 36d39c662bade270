// The PNG encoder: every picture comes back byte for byte through libpng's
// reader, flat pictures stay small, bad input is refused cleanly.
#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "common/temp_folder.h"
#include "platform/png_reader.h"

namespace {

using platform::PixelImage;

// Builds a picture by asking `pixel` for each position. Channel c takes byte c of the value,
// lowest first, so 0x123456 gives red 0x56, green 0x34 and blue 0x12. With three channels the top
// byte is dropped.
PixelImage make(int w, int h, int channels, std::uint32_t (*pixel)(int x, int y)) {
  PixelImage im;
  im.width = w;
  im.height = h;
  im.channels = channels;
  im.pixels.resize(static_cast<std::size_t>(w * h * channels));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = pixel(x, y);
      for (int c = 0; c < channels; ++c) im.at(x, y)[c] = static_cast<std::uint8_t>(v >> (8 * c));
    }
  return im;
}

// A hash of the position, not a random source: the same x and y give the same value on each run,
// so a failure can be repeated. The unsigned products wrap around, which is well defined.
std::uint32_t noise(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  return h * 2654435761u;
}

TEST(PngWriter, RoundTripsThroughTheReader) {
  struct Case {
    const char* id;
    PixelImage image;
  };
  // In "far repeats" a row takes 3000 bytes plus its filter byte, so 13 rows span 39013 bytes,
  // beyond the 32768 a deflate match may reach back. In "long runs" the white part is 4500 bytes a
  // row, while one match covers at most 258, so it has to be split.
  const Case cases[] = {
      {"one pixel rgb", make(1, 1, 3, [](int, int) { return 0x123456u; })},
      {"one pixel rgba", make(1, 1, 4, [](int, int) { return 0x80FF0102u; })},
      {"flat", make(540, 96, 3, [](int, int) { return 0x332d1du; })},
      {"gradient", make(300, 7, 4, [](int x, int y) { return static_cast<std::uint32_t>(x * 3 + y) * 0x01010101u; })},
      {"noise (no matches)", make(61, 47, 4, noise)},
      // Rows repeat with a period longer than the 32 KiB window: matches must not reach past it.
      {"far repeats", make(1000, 40, 3, [](int x, int y) { return noise(x, y % 13); })},
      {"long runs past 258", make(2000, 3, 3, [](int x, int) { return x < 1500 ? 0xFFFFFFu : 0u; })},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = platform::encodePng(c.image);
    ASSERT_FALSE(bytes.empty()) << c.id;
    PixelImage back;
    std::string error;
    ASSERT_TRUE(testing_support::decodePng(bytes, back, error)) << c.id << ": " << error;
    EXPECT_EQ(back.width, c.image.width) << c.id;
    EXPECT_EQ(back.height, c.image.height) << c.id;
    EXPECT_EQ(back.channels, c.image.channels) << c.id;
    // Compared inside EXPECT_TRUE so that a failure prints the case's name and not two long pixel
    // buffers.
    EXPECT_TRUE(back.pixels == c.image.pixels) << c.id;
  }
}

TEST(PngWriter, FlatInterfacePicturesCompressWell) {
  // A full-size frame of a few flat panels: the stored form would be 1.5 MB.
  const PixelImage frame =
      make(540, 960, 3, [](int x, int y) { return (x / 90 + y / 160) % 2 ? 0x2d2b42u : 0x5483efu; });
  // The raw pixels take 540 * 960 * 3 = 1,555,200 bytes, so the limit asks for less than a
  // thirty-eighth of that.
  EXPECT_LT(platform::encodePng(frame).size(), 40'000u);
}

TEST(PngWriter, RefusesMismatchedBuffersAndUnwritablePaths) {
  PixelImage bad = make(4, 4, 3, [](int, int) { return 0u; });
  // 4 * 4 * 3 needs 48 bytes and 47 remain, so the buffer no longer fits the stated size.
  // encodePng answers with an empty result, writePng with false and a message.
  bad.pixels.pop_back();
  EXPECT_TRUE(platform::encodePng(bad).empty());
  std::string error;
  const testing_support::TempFolder folder("sb-png-writer");
  EXPECT_FALSE(platform::writePng((folder.path() / "bad.png").string(), bad, error));
  EXPECT_NE(error.find("wrong size"), std::string::npos) << error;

  const PixelImage good = make(4, 4, 3, [](int, int) { return 0u; });
  const std::string missing = "/nonexistent-folder/sb/shot.png";
  // Clears the message of the refusal above, so the text found next must come from this call.
  error.clear();
  EXPECT_FALSE(platform::writePng(missing, good, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // A failed write must not leave a partial file beside the target either.
  EXPECT_FALSE(std::filesystem::exists(missing + ".part"));
}

TEST(PngWriter, WritesAFileTheReaderAccepts) {
  const testing_support::TempFolder folder("sb-png-writer");
  const auto file = folder.path() / "shot.png";
  // Odd sides and noise give rows of 68 bytes with little to compress, and alpha takes the
  // four-channel path through both writer and reader.
  const PixelImage im = make(17, 9, 4, noise);
  std::string error;
  ASSERT_TRUE(platform::writePng(file.string(), im, error)) << error;
  PixelImage back;
  // Reading back from disk right after writePng returns also shows that the file is complete under
  // its final name by then.
  ASSERT_TRUE(testing_support::readPngFile(file.string(), back, error)) << error;
  EXPECT_TRUE(back.pixels == im.pixels);
}

}  // namespace
