#pragma once
// The software 3D pass: what the window's camera sees of the world, as
// shaded, back-face culled, near-clipped triangles in output pixels, sorted
// far to near for painting. Mesh renderers, particles and line renderers
// share the one sort, so a splash shows in front of the item it came from.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"
#include "platform/sdl/draw_list.h"

namespace engine {
class World;
}

namespace platform {

class ParticleField;

struct WorldFrame {
  bool hasCamera = false;
  engine::Color background{0.11f, 0.12f, 0.2f, 1};
  std::vector<DrawTriangle> triangles;  // far to near
};

class WorldView {
 public:
  // How often a texture repeats across a face (from its definition).
  using RepeatOf = std::function<engine::Vec2(const engine::Texture&)>;

  // The camera that draws to the window: the main camera unless it renders
  // into a texture, else the first active camera without a target; null if none.
  static const engine::Camera* windowCamera(const engine::World& world);

  // `shake` moves the eye (world units) for the desktop's vibration.
  void build(const engine::World& world, const ParticleField& particles, const Viewport& viewport,
             const engine::Vec3& shake, const RepeatOf& repeatOf, WorldFrame& out) const;

  // Triangles longer than this (world units) are split, which keeps textures
  // close to perspective-correct and the painter's sort fine-grained.
  static constexpr float kMaxEdge = 1.5f;

 private:
  // The painter's order: a depth key and the arrival index per triangle,
  // sorted, then the triangles moved once. Kept between frames so sorting
  // allocates nothing.
  mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> order_, orderSpare_;
  mutable std::vector<DrawTriangle> sorted_;
};

}  // namespace platform
