#pragma once
// Label text through SDL_ttf with the DejaVu faces (Debian's fonts-dejavu-core):
// fonts opened once per pixel size, rendered strings kept as textures while
// they are in use and dropped a few seconds after they leave the screen.
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/text_fit.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// With a null renderer it only measures (the layout check runs without a window).
class TextRenderer : public FontMeasure {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer() override;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool hasFonts() const { return hasFonts_; }
  const std::string& fontError() const { return fontError_; }

  struct Block {
    SDL_Texture* texture = nullptr;  // white text on transparent; tint with colour mods
    int width = 0, height = 0;       // pixels
  };
  // `align`: 0 left, 1 centre, 2 right (for wrapped lines). `wrapPixels` 0: no wrapping.
  Block text(const std::string& s, int pixelSize, bool bold, int wrapPixels, int align);
  // The label's text fitted to a box of this pixel size (kept while in use).
  const FittedText& fit(const std::string& s, int pixelSize, bool bold, int boxWidth, int boxHeight);
  int width(const std::string& line, int pixelSize, bool bold) override;
  int lineSkip(int pixelSize, bool bold) override;
  // A surface (ARGB8888, white) for painting text into sprites; the caller frees it.
  SDL_Surface* renderSurface(const std::string& s, int pixelSize, bool bold);
  // Call once per presented frame: forgets textures unused for a while.
  void endFrame();

  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

 private:
  TTF_Font* font(int pixelSize, bool bold);
  struct Entry {
    Block block;
    long lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  bool hasFonts_ = false;
  std::string fontError_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int, int>, Entry> cache_;
  std::map<std::tuple<std::string, int, bool, int, int>, FittedText> fits_;
  long frame_ = 0;
};

}  // namespace platform
