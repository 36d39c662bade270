#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "platform/sdl/helper_threads.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/texture_rasterizer.h"

namespace platform {

TextureCache::TextureCache(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}

TextureCache::~TextureCache() {
  for (auto& [k, e] : sprites_) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : textures_) SDL_DestroyTexture(e.texture);
  if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
}

void TextureCache::setDensity(float pixelsPerUnit) {
  // Half steps, at least 1: resizing the window a little does not redraw every sprite.
  density_ = std::max(1.f, std::ceil(pixelsPerUnit * 2.f) / 2.f);
}

SDL_Texture* TextureCache::upload(const PixelImage& im, bool sharp) {
  if (im.width <= 0 || im.height <= 0 || im.channels != 4) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, im.width, im.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, im.pixels.data(), im.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return t;
}

void TextureCache::paintText(PaintBuffer& buf, const TextRequest& req) {
  SDL_Surface* s =
      text_.renderSurface(req.text, std::max(4, static_cast<int>(std::lround(req.pixelHeight * 0.8f))), req.bold);
  if (!s) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return;
  // Centred on the request; the buffer's rows run bottom to top.
  const int x0 = static_cast<int>(std::lround(req.centreX - static_cast<float>(rgba->w) / 2));
  const int yTop = static_cast<int>(std::lround(req.centreY + static_cast<float>(rgba->h) / 2));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      buf.blend(x0 + x, yTop - y, req.color, static_cast<float>(row[x * 4 + 3]) / 255.f);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

float TextureCache::paintDensity(const engine::Sprite& sprite) const {
  // A plain rectangle (backdrops, dimmers) is the same from a few pixels; a
  // full-screen one would otherwise take milliseconds and megabytes.
  return isUniform(sprite.definition()) ? kUniformDensity : density_;
}

bool TextureCache::stale(const SpriteEntry& e) const { return !e.texture || e.density < density_; }

void TextureCache::store(SpriteEntry& e, const SpriteRaster& r) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = upload(r.image);
  e.density = density_;
  e.bordered = true;
  std::copy(std::begin(r.border), std::end(r.border), e.border);
}

TextureCache::SpriteEntry& TextureCache::spriteEntry(const engine::Sprite& sprite) {
  SpriteEntry& e = sprites_[&sprite];
  if (!stale(e)) return e;
  const SpriteRaster r = rasterizeSprite(sprite.definition(), paintDensity(sprite),
                                         [this](PaintBuffer& b, const TextRequest& q) { paintText(b, q); });
  store(e, r);
  return e;
}

SDL_Texture* TextureCache::sprite(const engine::Sprite& sprite) { return spriteEntry(sprite).texture; }

void TextureCache::spriteBorder(const engine::Sprite& sprite, float out[4]) {
  // The insets come from the definition alone, so laying out a frame paints
  // nothing; prepare() paints what the frame then draws.
  SpriteEntry& e = sprites_[&sprite];
  if (!e.bordered) {
    spriteInsets(sprite.definition(), e.border);
    e.bordered = true;
  }
  std::copy(std::begin(e.border), std::end(e.border), out);
}

void TextureCache::prepare(const std::vector<const engine::Sprite*>& wanted) {
  std::vector<const engine::Sprite*> todo;
  for (const engine::Sprite* s : wanted)
    if (s && stale(sprites_[s]) && std::find(todo.begin(), todo.end(), s) == todo.end()) todo.push_back(s);
  if (todo.size() < 2) return;  // one is painted where it is drawn
  // Painting is plain arithmetic on each sprite's own buffer, so sprites are
  // painted side by side; text goes through the font library, which is not
  // safe to share, so a sprite that writes text is painted again afterwards
  // on this thread.
  struct Job {
    SpriteRaster raster;
    bool wroteText = false;
  };
  std::vector<Job> jobs(todo.size());
  std::vector<float> densities;
  for (const engine::Sprite* s : todo) densities.push_back(paintDensity(*s));
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < todo.size();) {
      Job& job = jobs[i];
      job.raster = rasterizeSprite(todo[i]->definition(), densities[i],
                                   [&job](PaintBuffer&, const TextRequest&) { job.wroteText = true; });
    }
  };
  const std::size_t helpers =
      kHelperThreads
          ? std::min<std::size_t>(todo.size() - 1, std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1)
          : 0;
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < todo.size(); ++i) {
    Job& job = jobs[i];
    if (job.wroteText)
      job.raster = rasterizeSprite(todo[i]->definition(), densities[i],
                                   [this](PaintBuffer& b, const TextRequest& q) { paintText(b, q); });
    store(sprites_[todo[i]], job.raster);
  }
}

TextureCache::TextureEntry& TextureCache::textureEntry(const engine::Texture& texture) {
  auto it = textures_.find(&texture);
  if (it != textures_.end()) return it->second;
  const TextureRaster r = rasterizeTexture(texture.definition(), texture.name());
  TextureEntry& e = textures_[&texture];
  e.repeat = r.repeat;
  // A texture the atlas cannot hold keeps a picture of its own.
  e.inAtlas = atlas_.add(r.image, r.sharp, e.place);
  if (!e.inAtlas) e.texture = upload(r.image, r.sharp);
  return e;
}

SDL_Texture* TextureCache::texture(const engine::Texture& texture) {
  TextureEntry& e = textureEntry(texture);
  return e.inAtlas ? worldAtlas() : e.texture;
}

engine::Vec2 TextureCache::textureRepeat(const engine::Texture& texture) { return textureEntry(texture).repeat; }

bool TextureCache::atlasPlace(const engine::Texture* texture, AtlasRect& out) {
  if (!texture) {
    out = atlas_.white();
    return true;
  }
  const TextureEntry& e = textureEntry(*texture);
  if (e.inAtlas) out = e.place;
  return e.inAtlas;
}

SDL_Texture* TextureCache::worldAtlas() {
  if (!atlasTexture_) {
    atlasTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, atlas_.side(), atlas_.side());
    if (!atlasTexture_) return nullptr;
    SDL_SetTextureBlendMode(atlasTexture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlasTexture_, SDL_ScaleModeNearest);
  }
  // Only the rows that changed since the last upload.
  if (const auto [first, end] = atlas_.takeDirtyRows(); end > first) {
    const SDL_Rect rows{0, first, atlas_.side(), end - first};
    SDL_UpdateTexture(atlasTexture_, &rows, atlas_.image().at(0, first), atlas_.side() * 4);
  }
  return atlasTexture_;
}

}  // namespace platform
