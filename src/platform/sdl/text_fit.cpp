/*
 * Picks a font size and line breaks so a label fits its box. fitText first tries the text with its
 * own line breaks at sizes a little below the asked one, then wraps it again at each size down to
 * the floor. Each try goes through measureLines, which asks the FontMeasure for widths and line
 * spacing, so the outcome depends wholly on that measurer.
 */
#include "platform/sdl/text_fit.h"

#include <algorithm>
#include <sstream>

namespace platform {
namespace {

// A one-line caption may lose this much before it is allowed to wrap instead.
constexpr float kSingleLineShrink = 0.8f;

FittedText measureLines(FontMeasure& m, std::vector<std::string> lines, int px, bool bold, int boxWidth,
                        int boxHeight) {
  FittedText t;
  t.pixelSize = px;
  for (const std::string& l : lines) t.width = std::max(t.width, m.width(l, px, bold));
  const int count = static_cast<int>(lines.size());
  // Three lines at size 24 with a skip of 28 give 2 * 28 + 24 = 80.
  t.height = count == 0 ? 0 : (count - 1) * m.lineSkip(px, bold) + px;
  t.lines = std::move(lines);
  t.fits = t.width <= usableWidth(boxWidth) && t.height <= boxHeight;
  return t;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  // Empty text still yields one empty line, so callers have a line to measure.
  if (out.empty()) out.emplace_back();
  return out;
}

}  // namespace

// Size 24 gives 14, size 12 is held at 10, and size 8 stays 8, so the floor is never above px.
int floorPixelSize(int px) { return std::min(px, std::max(10, (px * 6 + 5) / 10)); }

// A box 320 wide loses 12 on each side and leaves 296; one 100 wide loses 6 and leaves 88.
int usableWidth(int boxWidth) { return boxWidth - std::min(12, boxWidth / 16) * 2; }

std::vector<std::string> wrapWords(FontMeasure& m, const std::string& text, int px, bool bold, int maxWidth) {
  std::vector<std::string> out;
  for (const std::string& paragraph : splitLines(text)) {
    std::istringstream words(paragraph);
    std::string line;
    for (std::string w; words >> w;) {
      const std::string longer = line.empty() ? w : line + " " + w;
      // The first word on a line is taken unmeasured, which is how an overlong word stays whole.
      if (line.empty() || m.width(longer, px, bold) <= maxWidth) {
        line = longer;
      } else {
        out.push_back(line);
        line = w;
      }
    }
    // Pushed even when empty, so a blank line in the text survives wrapping.
    out.push_back(line);
  }
  return out;
}

FittedText fitText(FontMeasure& m, const std::string& text, int px, bool bold, int boxWidth, int boxHeight) {
  const int floor = floorPixelSize(px);
  const std::vector<std::string> authored = splitLines(text);
  // Authored line breaks are kept as they are while the lines fit one by one.
  const int lineFloor = std::max(floor, static_cast<int>(static_cast<float>(px) * kSingleLineShrink));
  for (int size = px; size >= lineFloor; --size) {
    FittedText t = measureLines(m, authored, size, bold, boxWidth, boxHeight);
    if (t.fits) return t;
  }
  for (int size = px; size >= floor; --size) {
    FittedText t =
        measureLines(m, wrapWords(m, text, size, bold, usableWidth(boxWidth)), size, bold, boxWidth, boxHeight);
    // At the floor the result is returned even if it overflows; callers must read `fits`.
    if (t.fits || size == floor) return t;
  }
  return measureLines(m, authored, px, bold, boxWidth, boxHeight);
}

}  // namespace platform
