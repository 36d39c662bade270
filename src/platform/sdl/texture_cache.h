#pragma once
// Rasterises sprites and world textures from their definitions on first use
// and keeps them as SDL textures. Sprites are made at the window's pixel
// density (rounded up to half steps) and made again when it grows.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "platform/sdl/sprite_rasterizer.h"
#include "platform/sdl/world_atlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace platform {

class TextRenderer;

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, TextRenderer& text);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Output pixels per interface unit; sprites are sharp at this scale.
  void setDensity(float pixelsPerUnit);
  SDL_Texture* sprite(const engine::Sprite& sprite);
  // Nine-slice insets; read from the definition, nothing is painted.
  void spriteBorder(const engine::Sprite& sprite, float out[4]);
  // Paints, side by side on several threads, the sprites a frame is about to
  // draw that are not made yet at this density (a new scene's first frame).
  void prepare(const std::vector<const engine::Sprite*>& sprites);
  // The picture a world texture is drawn from: the shared atlas, or its own
  // when the atlas is full.
  SDL_Texture* texture(const engine::Texture& texture);
  engine::Vec2 textureRepeat(const engine::Texture& texture);
  // Where `texture` (null: plain colour) sits in the world atlas; false when
  // it has a picture of its own instead.
  bool atlasPlace(const engine::Texture* texture, AtlasRect& out);
  // The atlas, with everything added so far uploaded.
  SDL_Texture* worldAtlas();

 private:
  struct SpriteEntry {
    SDL_Texture* texture = nullptr;
    float density = 0;
    bool bordered = false;  // `border` is known
    float border[4] = {0, 0, 0, 0};
  };
  struct TextureEntry {
    SDL_Texture* texture = nullptr;  // only when it is not in the atlas
    engine::Vec2 repeat{1, 1};
    bool inAtlas = false;
    AtlasRect place;
  };
  SpriteEntry& spriteEntry(const engine::Sprite& sprite);
  static constexpr float kUniformDensity = 0.05f;  // the rasteriser's lowest
  float paintDensity(const engine::Sprite& sprite) const;
  bool stale(const SpriteEntry& e) const;
  void store(SpriteEntry& e, const SpriteRaster& raster);
  TextureEntry& textureEntry(const engine::Texture& texture);
  SDL_Texture* upload(const PixelImage& image, bool sharp = false);
  void paintText(PaintBuffer& buffer, const TextRequest& request);

  SDL_Renderer* renderer_;
  TextRenderer& text_;
  float density_ = 1;
  std::map<const engine::Sprite*, SpriteEntry> sprites_;
  std::map<const engine::Texture*, TextureEntry> textures_;
  WorldAtlas atlas_;
  SDL_Texture* atlasTexture_ = nullptr;
};

}  // namespace platform
