#pragma once
// Fitting a label's text into its rectangle: the authored size when it fits,
// else a slightly smaller single line, else wrapped lines at the largest size
// that fits, never below a floor. Measuring is behind an interface so the
// layout check can use the real faces without a window.
#include <string>
#include <vector>

namespace platform {

class FontMeasure {
 public:
  virtual ~FontMeasure() = default;
  // Pixel width of one line of text, and the distance between wrapped lines.
  virtual int width(const std::string& line, int pixelSize, bool bold) = 0;
  virtual int lineSkip(int pixelSize, bool bold) = 0;
};

struct FittedText {
  int pixelSize = 0;
  std::vector<std::string> lines;
  int width = 0;   // widest line
  int height = 0;  // from the first line's top to the last line's body: (lines - 1) * skip + size
  bool fits = false;
};

// The smallest size a label shrinks to: 60% of its authored size, and never below 10 pixels
// (or the authored size, when that is smaller still).
int floorPixelSize(int pixelSize);
// The part of a rectangle's width text may use: a little air on both sides, so
// a caption never runs edge to edge.
int usableWidth(int boxWidth);

FittedText fitText(FontMeasure& measure, const std::string& text, int pixelSize, bool bold, int boxWidth,
                   int boxHeight);

// Greedy word wrap at a width (explicit line breaks kept); a word wider than the width stays whole.
std::vector<std::string> wrapWords(FontMeasure& measure, const std::string& text, int pixelSize, bool bold,
                                   int maxWidth);

}  // namespace platform
