/*
 * Holds the data side of rendering: cameras, materials, particles, lines and shader inputs, with
 * no drawing done here. The describe functions list the authored fields, and created() copies the
 * surface ones into a MaterialState, which drawnMaterial and editableMaterial then hand out.
 * Particle plays become a flag and a counter, plus a record when the recorder keeps them.
 * Camera::main and ShaderGlobals::findOrAdd walk the world's objects and end at the first match.
 */
#include "engine/render.h"

#include "engine/engine.h"
#include "engine/recorder.h"
#include "engine/reflect_table.h"
#include "engine/world.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth)
      .field("depthTextureMode", &Camera::depthTextureMode)
      .field("targetTexture", &Camera::targetTexture)
      .field("replacementShader", &Camera::replacementShader)
      .field("replacementTag", &Camera::replacementTag)
      .field("pixelWidth", &Camera::pixelWidth)
      .field("pixelHeight", &Camera::pixelHeight);
}
SB_REGISTER_COMPONENT(Camera)

Camera* Camera::main(const World& world) {
  Camera* found = nullptr;
  world.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || !o.compareTag("MainCamera")) return true;
    // Only the object's first Camera is looked at: if that one is disabled, the walk moves on to
    // the next object. Returning false ends the walk.
    if (auto* c = o.getComponent<Camera>(); c && c->isEnabled()) {
      found = c;
      return false;
    }
    return true;
  });
  return found;
}

// replacementTag and the enabled state stay untouched too, so a camera can take over another's
// view and keep its own offscreen setup.
void Camera::CopyFrom(const Camera& o) {
  fieldOfView = o.fieldOfView;
  nearClip = o.nearClip;
  farClip = o.farClip;
  backgroundColor = o.backgroundColor;
  depth = o.depth;
  depthTextureMode = o.depthTextureMode;
  pixelWidth = o.pixelWidth;
  pixelHeight = o.pixelHeight;
}

Vec2 MaterialState::textureOffset(const std::string& name) const {
  for (const auto& [texture, offset] : textureOffsets)
    if (texture == name) return offset;
  return Vec2{};
}

// Overwriting keeps one entry per name; textureOffset returns the first match, so a duplicate
// appended behind it would never be read.
void MaterialState::setTextureOffset(const std::string& name, Vec2 offset) {
  for (auto& [texture, current] : textureOffsets)
    if (texture == name) {
      current = offset;
      return;
    }
  textureOffsets.emplace_back(name, offset);
}

void SharedMaterial::describe(TypeBuilder<SharedMaterial>& t) {
  t.field("color", &SharedMaterial::color)
      .field("mainTexture", &SharedMaterial::mainTexture)
      .field("glossiness", &SharedMaterial::glossiness);
}
SB_REGISTER_COMPONENT(SharedMaterial)

void SharedMaterial::created() {
  // After this copy the fields and state are separate: a later write to color does not reach
  // state, which is what renderers read.
  state.color = color;
  state.mainTexture = mainTexture;
  state.glossiness = glossiness;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape)
      .field("color", &MeshRenderer::color)
      .field("mainTexture", &MeshRenderer::mainTexture)
      .field("glossiness", &MeshRenderer::glossiness)
      .field("emissive", &MeshRenderer::emissive)
      .field("sharedMaterial", &MeshRenderer::sharedMaterial);
}
SB_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::created() {
  // Filled even when sharedMaterial is set, so drawnMaterial has this renderer's own values to
  // fall back on when the reference yields null.
  material.color = color;
  material.mainTexture = mainTexture;
  material.glossiness = glossiness;
  material.emissive = emissive;
}

const MaterialState& MeshRenderer::drawnMaterial() const {
  if (const SharedMaterial* s = sharedMaterial.get()) return s->state;
  return material;
}

// With a shared material set, a write through the result shows on every renderer that refers to
// it.
MaterialState& MeshRenderer::editableMaterial() {
  if (SharedMaterial* s = sharedMaterial.get()) return s->state;
  return material;
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("burstCount", &ParticleSystem::burstCount)
      .field("looping", &ParticleSystem::looping)
      .field("rate", &ParticleSystem::rate)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("size", &ParticleSystem::size)
      .field("gravity", &ParticleSystem::gravity)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("shape", &ParticleSystem::shape)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("spread", &ParticleSystem::spread)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("isPlaying", &ParticleSystem::isPlaying);
}
SB_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Play() {
  Engine& e = engine();
  // Building the record costs more than the play; skip it when nobody keeps it.
  if (e.recorder().isKeeping()) e.recorder().record(e.time().frameCount, "particles.play", {{"object", object().name()}});
  playing_ = true;
  // Counts a play even while already playing: two plays without a Stop add 2, though isPlaying()
  // never changes between them.
  ++playCount_;
}

void ParticleSystem::Stop() {
  Engine& e = engine();
  if (e.recorder().isKeeping()) e.recorder().record(e.time().frameCount, "particles.stop", {{"object", object().name()}});
  playing_ = false;
}

void ParticleSystem::enabled() {
  // Disabling does not clear playing_, so a system re-enabled without a Stop is not recorded and
  // counted again.
  if (playOnAwake && !playing_) Play();
}

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
  t.field("positions", &LineRenderer::positions)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("color", &LineRenderer::color)
      .field("useWorldSpace", &LineRenderer::useWorldSpace);
}
SB_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPosition(int index, const Vec3& p) {
  // Must precede the casts: -1 as size_t plus 1 wraps to 0, which would empty the list before
  // writing outside it.
  if (index < 0) return;
  // Index 4 on the default two points grows the list to 5, with points 2 and 3 value-initialised
  // until set.
  if (static_cast<std::size_t>(index) >= positions.size()) positions.resize(static_cast<std::size_t>(index) + 1);
  positions[static_cast<std::size_t>(index)] = p;
}

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}
SB_REGISTER_COMPONENT(Light)

void RenderTexture::describe(RecordBuilder<RenderTexture>& r) {
  r.field("name", &RenderTexture::name)
      .field("width", &RenderTexture::width)
      .field("height", &RenderTexture::height)
      .field("depthBits", &RenderTexture::depthBits);
}

void ShaderGlobals::describe(TypeBuilder<ShaderGlobals>&) {}
SB_REGISTER_COMPONENT(ShaderGlobals)

void ShaderGlobals::SetGlobalTexture(const std::string& inputName, const RenderTexture& texture) {
  // Stores a copy, replacing any earlier one under this name, so later edits to the caller's
  // texture need another call.
  textures[inputName] = texture;
}

ShaderGlobals& ShaderGlobals::findOrAdd(SceneObject& host) {
  ShaderGlobals* found = nullptr;
  host.world().forEachObject([&](SceneObject& o) {
    // Each visit overwrites found, so the walk must stop at the first hit, or a later object
    // without the component would reset it to null.
    found = o.getComponent<ShaderGlobals>();
    return found == nullptr;
  });
  return found ? *found : host.addComponent<ShaderGlobals>();
}

}  // namespace engine
