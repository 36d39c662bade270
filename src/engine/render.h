#pragma once
// World-side rendering data. Backends draw it; headless runs only keep it
// (state changes that matter to tests, such as particle plays, are recorded).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class World;
class Texture;
class Material;

enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, DepthAndDepthNormals = 3 };

class Camera : public Component {
  SB_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  int depth = 0;  // drawing order among cameras: lower draws first
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  // Set when the camera draws into an offscreen texture (the normals camera):
  // the window shows only cameras without a target.
  std::string targetTexture;
  std::string replacementShader;
  std::string replacementTag;
  int pixelWidth = 540;
  int pixelHeight = 960;
  // The first active, enabled camera tagged "MainCamera", else null.
  static Camera* main(const World& world);
  // Copies every setting but the target texture and replacement shader.
  void CopyFrom(const Camera& other);
};

// The look of a surface. A renderer owns its own copy of its authored
// material's values, so changing one renderer's texture changes only it
// unless the material reference is shared (SharedMaterial below).
struct MaterialState {
  Color color{1, 1, 1, 1};
  const Texture* mainTexture = nullptr;
  // By texture name, e.g. "_MainTex"; a renderer has one or none, so a short
  // list, not a tree, which every renderer would carry even when empty.
  std::vector<std::pair<std::string, Vec2>> textureOffsets;
  float glossiness = 0.2f;
  bool emissive = false;
  Vec2 textureOffset(const std::string& name) const;
  void setTextureOffset(const std::string& name, Vec2 offset);
};

// A material shared by several renderers, authored as a component on an
// object of its own (e.g. "CrateMat"): changing it changes them all.
class SharedMaterial : public Component {
  SB_COMPONENT(SharedMaterial)
 public:
  Color color{1, 1, 1, 1};
  const Texture* mainTexture = nullptr;
  float glossiness = 0.2f;
  MaterialState state;  // the live values; filled from the fields at creation
 protected:
  void created() override;
};

enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Quad, Plane, Cone, Torus, Star, Heart };

class MeshRenderer : public Component {
  SB_COMPONENT(MeshRenderer)
 public:
  PrimitiveShape shape = PrimitiveShape::Cube;
  Color color{1, 1, 1, 1};
  const Texture* mainTexture = nullptr;
  float glossiness = 0.2f;
  bool emissive = false;
  Ref<SharedMaterial> sharedMaterial;  // when set, drawn with its values instead
  MaterialState material;              // this renderer's own live values
  // The values drawn: the shared material's when one is set.
  const MaterialState& drawnMaterial() const;
  MaterialState& editableMaterial();

 protected:
  void created() override;
};

// Particle effects: bursts and continuous emitters. Play/Stop are recorded
// as "particles.play" / "particles.stop".
class ParticleSystem : public Component {
  SB_COMPONENT(ParticleSystem)
 public:
  int burstCount = 20;          // particles per Play() when not looping
  bool looping = false;         // a continuous emitter
  float rate = 20;              // particles per second while looping
  float lifetime = 0.8f;
  float speed = 3;
  float size = 0.2f;
  float gravity = 4;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  PrimitiveShape shape = PrimitiveShape::Sphere;
  bool playOnAwake = false;
  float spread = 180;           // cone half-angle around +y, degrees

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Counts plays since creation: lets tests and renderers notice a new burst.
  int playCount() const { return playCount_; }

 protected:
  void enabled() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

class LineRenderer : public Component {
  SB_COMPONENT(LineRenderer)
 public:
  std::vector<Vec3> positions{{0, 0, 0}, {0, 0, 0}};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color{1, 0.2f, 0.2f, 1};
  bool useWorldSpace = true;
  void SetPosition(int index, const Vec3& p);  // grows the list as needed
};

class Light : public Component {
  SB_COMPONENT(Light)
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float ambient = 0.35f;  // fraction of light that reaches faces turned away
};

// An offscreen picture a camera draws into (Camera::targetTexture names it);
// backends allocate it by name and size.
struct RenderTexture {
  std::string name;
  int width = 0;
  int height = 0;
  int depthBits = 0;
  static void describe(RecordBuilder<RenderTexture>& r);
};

// Global shader inputs published by components ("_CameraNormalsTexture").
class ShaderGlobals : public Component {
  SB_COMPONENT(ShaderGlobals)
 public:
  std::map<std::string, RenderTexture> textures;  // by shader input name
  void SetGlobalTexture(const std::string& inputName, const RenderTexture& texture);
  // The first ShaderGlobals in the loaded scenes; when there is none, one is
  // added to `host`, so publishing never fails.
  static ShaderGlobals& findOrAdd(SceneObject& host);
};

template <>
struct EnumNames<DepthTextureMode> {
  static constexpr const char* names[] = {"None", "Depth", "DepthNormals", "DepthAndDepthNormals"};
};
template <>
struct EnumNames<PrimitiveShape> {
  static constexpr const char* names[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Quad",
                                          "Plane", "Cone",   "Torus",    "Star",    "Heart"};
};

}  // namespace engine
