/*
 * Stores assets by kind and then by name, building the class that belongs to the kind. Sprites,
 * clips and textures must decode into typed records before they are stored; other kinds keep just
 * their JSON. Lookups return plain pointers to assets that the map owns.
 */
#include "engine/assets.h"

#include <cassert>
#include <cstdio>

namespace engine {

namespace {

template <class A>
std::unique_ptr<Asset> decoded(std::string kind, std::string name, nlohmann::json def, std::string& error) {
  // Takes the record type from A's definition() without creating an A, then strips the const
  // reference.
  std::remove_cvref_t<decltype(std::declval<A>().definition())> definition;
  if (!decodeAssetDef(def, definition, error)) return nullptr;
  return std::make_unique<A>(std::move(kind), std::move(name), std::move(def), std::move(definition));
}

}  // namespace

bool Assets::isKnownKind(std::string_view kind) {
  // Only kinds with a class of their own count; add() stores any other kind as a plain Asset.
  return kind == Sprite::kKind || kind == AudioClip::kKind || kind == Texture::kKind || kind == Material::kKind ||
         kind == AnimationClip::kKind;
}

const Asset* Assets::add(std::string kind, std::string name, nlohmann::json def, std::string& error) {
  std::unique_ptr<Asset> a;
  if (kind == Sprite::kKind)
    a = decoded<Sprite>(kind, name, std::move(def), error);
  else if (kind == AudioClip::kKind)
    a = decoded<AudioClip>(kind, name, std::move(def), error);
  else if (kind == Texture::kKind)
    a = decoded<Texture>(kind, name, std::move(def), error);
  else if (kind == Material::kKind)
    a = std::make_unique<Material>(kind, name, std::move(def));
  else if (kind == AnimationClip::kKind)
    a = std::make_unique<AnimationClip>(kind, name, std::move(def));
  else
    a = std::make_unique<Asset>(kind, name, std::move(def));
  // Leaves before the map is touched, so a refused definition creates no empty slot.
  if (!a) return nullptr;
  auto& slot = assets_[kind][name];
  // Destroys any earlier asset of that kind and name, so pointers to it must not be used
  // afterwards.
  slot = std::move(a);
  return slot.get();
}

const Asset& Assets::add(std::string kind, std::string name, nlohmann::json def) {
  std::string error;
  // Passes copies, as the message and the fallback below still need the names.
  const Asset* a = add(kind, name, def, error);
  if (!a)
    std::fprintf(stderr, "%s \"%s\"%s%s\n", kind.c_str(), name.c_str(), error.starts_with(".") ? "" : ": ",
                 error.c_str());
  assert(a && "an asset definition written in code does not decode (a misspelt field or a value out of range?)");
  if (a) return *a;
  // Release builds keep going with the kind's defaults rather than stop.
  return *add(std::move(kind), std::move(name), nlohmann::json::object(), error);
}

const Asset* Assets::find(std::string_view kind, std::string_view name) const {
  auto k = assets_.find(kind);
  // Searching with find() adds no empty kind, as operator[] would.
  if (k == assets_.end()) return nullptr;
  auto n = k->second.find(name);
  return n == k->second.end() ? nullptr : n->second.get();
}

}  // namespace engine
