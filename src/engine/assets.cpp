#include "engine/assets.h"

namespace engine {

Vec2 Sprite::nativeSize() const {
  const auto& d = def();
  if (d.contains("size") && d["size"].is_array() && d["size"].size() == 2 && d["size"][0].is_number() &&
      d["size"][1].is_number())
    return {d["size"][0].get<float>(), d["size"][1].get<float>()};
  return {100, 100};
}

float AudioClip::lengthSeconds() const {
  const auto& d = def();
  if (d.contains("length") && d["length"].is_number()) return d["length"].get<float>();
  return 0.25f;
}

bool Assets::isKnownKind(std::string_view kind) {
  return kind == Sprite::kKind || kind == AudioClip::kKind || kind == Texture::kKind || kind == Material::kKind ||
         kind == AnimationClip::kKind;
}

const Asset& Assets::add(std::string kind, std::string name, nlohmann::json def) {
  std::unique_ptr<Asset> a;
  if (kind == Sprite::kKind)
    a = std::make_unique<Sprite>(kind, name, std::move(def));
  else if (kind == AudioClip::kKind)
    a = std::make_unique<AudioClip>(kind, name, std::move(def));
  else if (kind == Texture::kKind)
    a = std::make_unique<Texture>(kind, name, std::move(def));
  else if (kind == Material::kKind)
    a = std::make_unique<Material>(kind, name, std::move(def));
  else if (kind == AnimationClip::kKind)
    a = std::make_unique<AnimationClip>(kind, name, std::move(def));
  else
    a = std::make_unique<Asset>(kind, name, std::move(def));
  auto& slot = assets_[kind][name];
  slot = std::move(a);
  return *slot;
}

const Asset* Assets::find(std::string_view kind, std::string_view name) const {
  auto k = assets_.find(kind);
  if (k == assets_.end()) return nullptr;
  auto n = k->second.find(name);
  return n == k->second.end() ? nullptr : n->second.get();
}

}  // namespace engine
