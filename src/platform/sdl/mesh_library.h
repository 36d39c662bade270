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

// Curved shapes come in three levels of detail: the smaller on screen, the
// fewer facets, so facets stay a few pixels long (a tiny one costs the
// renderer as much as a large one and shows nothing).
enum class Detail { Fine, Medium, Coarse };

// Built once on first use; lives for the process.
const Mesh& primitiveMesh(engine::PrimitiveShape shape, Detail detail = Detail::Fine);

// The detail for a shape whose bounding radius covers this many output pixels.
Detail detailFor(engine::PrimitiveShape shape, float screenRadius);

}  // namespace platform
