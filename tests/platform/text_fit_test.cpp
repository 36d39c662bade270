// Fitting text to a box with a measure where every character is half the
// pixel size wide and lines are 1.25 sizes apart.
#include "platform/sdl/text_fit.h"

#include <gtest/gtest.h>

namespace {

class HalfWidth : public platform::FontMeasure {
 public:
  int width(const std::string& line, int px, bool) override { return static_cast<int>(line.size()) * px / 2; }
  int lineSkip(int px, bool) override { return px * 5 / 4; }
};

struct Case {
  const char* text;
  int px, boxWidth, boxHeight;
  int wantSize;
  std::size_t wantLines;
  bool wantFits;
};

TEST(TextFitTest, ShrinksThenWrapsDownToTheFloor) {
  const Case cases[] = {
      {"PLAY", 40, 300, 60, 40, 1, true},                                // fits as authored
      {"SEE CHARACTERS", 32, 240, 100, 30, 1, true},                     // a little smaller, one line
      {"Unlock this theme with coins?", 30, 240, 100, 28, 3, true},      // too long for one line: wraps
      {"one two three four five six seven", 30, 120, 40, 18, 4, false},  // at the floor, still too much
      {"A\nB", 20, 100, 100, 20, 2, true},                               // authored breaks are kept
  };
  HalfWidth m;
  for (const Case& c : cases) {
    const platform::FittedText t = platform::fitText(m, c.text, c.px, false, c.boxWidth, c.boxHeight);
    EXPECT_EQ(t.pixelSize, c.wantSize) << c.text;
    EXPECT_EQ(t.lines.size(), c.wantLines) << c.text;
    EXPECT_EQ(t.fits, c.wantFits) << c.text;
    if (t.fits) {
      EXPECT_LE(t.width, platform::usableWidth(c.boxWidth)) << c.text;
      EXPECT_LE(t.height, c.boxHeight) << c.text;
    }
  }
}

TEST(TextFitTest, TheFloorIsSixTenthsButNotBelowTenPixels) {
  EXPECT_EQ(platform::floorPixelSize(50), 30);
  EXPECT_EQ(platform::floorPixelSize(14), 10);
  EXPECT_EQ(platform::floorPixelSize(8), 8);
}

}  // namespace
