/*
 * Opens fonts on demand, measures text with them for fitText, and renders strings to textures.
 * Three maps hold the results: fonts by size and weight, fits by text and box, and textures by
 * text, size, weight, wrap and alignment. Fonts stay open until destruction, while endFrame
 * advances the frame counter that decides when an idle texture is dropped.
 */
#include "platform/sdl/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
constexpr long kKeepFrames = 180;      // about three seconds off screen
constexpr std::size_t kMaxEntries = 600;
constexpr std::size_t kMaxFits = 2000;
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    fontError_ = std::string("text cannot be drawn: ") + TTF_GetError();
    return;
  }
  // Opening both files here reports a missing face once, at start; hasFonts_ stays false and later
  // calls then measure or draw without a font.
  for (const char* path : {kRegularFont, kBoldFont})
    if (std::FILE* f = std::fopen(path, "rb")) {
      std::fclose(f);
    } else {
      fontError_ = std::string("text cannot be drawn: ") + path + " is missing (install fonts-dejavu-core)";
      return;
    }
  hasFonts_ = true;
}

TextRenderer::~TextRenderer() {
  // Textures go while the renderer must still exist, and fonts are closed before TTF_Quit shuts
  // the library down.
  for (auto& [key, e] : cache_) SDL_DestroyTexture(e.block.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextRenderer::font(int px, bool bold) {
  if (!hasFonts_) return nullptr;
  // Clamped before the lookup, so sizes 1 and 4 share one entry.
  px = std::clamp(px, 4, 400);
  auto it = fonts_.find({px, bold});
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kBoldFont : kRegularFont, px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the file is not tried again on each call.
  fonts_[{px, bold}] = f;
  return f;
}

int TextRenderer::width(const std::string& line, int px, bool bold) {
  TTF_Font* f = font(px, bold);
  int w = 0, h = 0;
  if (!f || line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextRenderer::lineSkip(int px, bool bold) {
  TTF_Font* f = font(px, bold);
  // Without a font the size itself stands in, so line heights remain usable.
  return f ? TTF_FontLineSkip(f) : px;
}

const FittedText& TextRenderer::fit(const std::string& s, int px, bool bold, int boxWidth, int boxHeight) {
  const auto key = std::make_tuple(s, px, bold, boxWidth, boxHeight);
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  // Clearing everything ends the life of references returned earlier, so a caller must not hold
  // one across another fit call.
  if (fits_.size() > kMaxFits) fits_.clear();
  return fits_[key] = fitText(*this, s, px, bold, boxWidth, boxHeight);
}

SDL_Surface* TextRenderer::renderSurface(const std::string& s, int px, bool bold) {
  TTF_Font* f = font(px, bold);
  if (!f || s.empty()) return nullptr;
  return TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
}

TextRenderer::Block TextRenderer::text(const std::string& s, int px, bool bold, int wrap, int align) {
  const auto key = std::make_tuple(s, px, bold, wrap, align);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Marking the entry as used in this frame is what keeps endFrame from dropping it.
    it->second.lastUsed = frame_;
    return it->second.block;
  }
  TTF_Font* f = font(px, bold);
  if (!f || s.empty()) return {};
  // Alignment is a setting of the shared font, so it is set again before each render; otherwise
  // the last caller's choice would carry over.
  TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                              : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* surf = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                                static_cast<Uint32>(wrap))
                               : TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return {};
  Block b;
  b.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  b.width = surf->w;
  b.height = surf->h;
  SDL_FreeSurface(surf);
  // Failures return an empty block and are not cached, so the next call tries again.
  if (!b.texture) return {};
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeLinear);
  cache_[key] = {b, frame_};
  return b;
}

void TextRenderer::endFrame() {
  ++frame_;
  const bool crowded = cache_.size() > kMaxEntries;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // The counter has already moved on, so text drawn in the frame just ended has age 1. It
    // survives even when crowded, while age 2 is dropped; normally an entry goes at age 181.
    if (frame_ - it->second.lastUsed > (crowded ? 1 : kKeepFrames)) {
      SDL_DestroyTexture(it->second.block.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
