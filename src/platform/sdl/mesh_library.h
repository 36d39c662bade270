#pragma once
// The triangle meshes behind MeshRenderer.shape. Every shape fits the unit
// box around its origin (docs/assets.md lists their sizes and facings);
// triangles wind so that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace platform {

struct MeshVertex {
  engine::Vec3 position;
  engine::Vec3 normal;  // unit length, outward
  engine::Vec2 uv;      // v up
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  bool doubleSided = false;            // drawn from behind too (quads: splats, cards)
};

// Built once on first use; lives for the process. `coarse` gives curved
// shapes fewer facets, for things that are small on screen.
const Mesh& primitiveMesh(engine::PrimitiveShape shape, bool coarse = false);

}  // namespace platform
