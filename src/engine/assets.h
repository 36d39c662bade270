#pragma once
// Named content assets (sprites, clips, textures, materials, fonts...). Their
// definitions are data under content/assets; backends interpret them. Assets
// live as long as the Engine, so components hold them by plain pointer.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace engine {

class Asset {
 public:
  Asset(std::string kind, std::string name, nlohmann::json def)
      : kind_(std::move(kind)), name_(std::move(name)), def_(std::move(def)) {}
  virtual ~Asset() = default;
  const std::string& kind() const { return kind_; }
  const std::string& name() const { return name_; }
  // The authored definition, for backends (shapes, tones, colours...).
  const nlohmann::json& def() const { return def_; }

 private:
  std::string kind_, name_;
  nlohmann::json def_;
};

// A picture for images and cards; its native size is in interface units.
class Sprite : public Asset {
 public:
  static constexpr const char* kKind = "sprite";
  using Asset::Asset;
  Vec2 nativeSize() const;
};

// A sound; length in seconds (looping sources repeat it).
class AudioClip : public Asset {
 public:
  static constexpr const char* kKind = "clip";
  using Asset::Asset;
  float lengthSeconds() const;
};

// A surface texture for world renderers.
class Texture : public Asset {
 public:
  static constexpr const char* kKind = "texture";
  using Asset::Asset;
};

// A world material template: colour, texture and shading parameters.
class Material : public Asset {
 public:
  static constexpr const char* kKind = "material";
  using Asset::Asset;
};

// A model/animation clip (keyframed child transforms).
class AnimationClip : public Asset {
 public:
  static constexpr const char* kKind = "animation";
  using Asset::Asset;
};

class Assets {
 public:
  // Adds or replaces; returns the stored asset.
  const Asset& add(std::string kind, std::string name, nlohmann::json def);
  const Asset* find(std::string_view kind, std::string_view name) const;
  template <class A>
  const A* get(std::string_view name) const {
    return dynamic_cast<const A*>(find(A::kKind, name));
  }
  const std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>>& all()
      const {
    return assets_;
  }
  static bool isKnownKind(std::string_view kind);

 private:
  std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>> assets_;
};

}  // namespace engine
