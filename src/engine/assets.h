#pragma once
// Named content assets (sprites, clips, textures, materials, fonts...). Their
// definitions are data under content/assets; backends interpret them. Assets
// live as long as the Engine, so components hold them by plain pointer.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/asset_defs.h"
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

// An asset whose definition is a typed record, decoded when it is added.
template <class Def>
class DefinedAsset : public Asset {
 public:
  DefinedAsset(std::string kind, std::string name, nlohmann::json json, Def definition)
      : Asset(std::move(kind), std::move(name), std::move(json)), definition_(std::move(definition)) {}
  const Def& definition() const { return definition_; }

 private:
  Def definition_;
};

// A picture for images and cards; its native size is in interface units.
class Sprite : public DefinedAsset<SpriteDef> {
 public:
  static constexpr const char* kKind = "sprite";
  using DefinedAsset::DefinedAsset;
  Vec2 nativeSize() const { return definition().size; }
};

// A sound; length in seconds (looping sources repeat it).
class AudioClip : public DefinedAsset<ClipDef> {
 public:
  static constexpr const char* kKind = "clip";
  using DefinedAsset::DefinedAsset;
  float lengthSeconds() const { return definition().seconds(); }
};

// A surface texture for world renderers.
class Texture : public DefinedAsset<TextureDef> {
 public:
  static constexpr const char* kKind = "texture";
  using DefinedAsset::DefinedAsset;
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
  // Adds or replaces; returns the stored asset. A definition that does not
  // decode is refused (null, nothing replaced) with `error` naming the field
  // as ".color: expected ...".
  const Asset* add(std::string kind, std::string name, nlohmann::json def, std::string& error);
  // For definitions written in code, which must decode.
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
