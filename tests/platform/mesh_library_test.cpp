// The primitive meshes: well formed, inside the unit box, wound outwards
// (closed shapes enclose positive volume), and two-sided only where asked.
#include "platform/sdl/mesh_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using engine::PrimitiveShape;
using engine::Vec3;

// For two edges of a triangle the result is perpendicular to it, twice its area long, and points
// to the side from which the corners run counter-clockwise. That is what ties winding to facing
// below.
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST(MeshLibrary, EveryShapeIsWellFormedAndFacesOutwards) {
  struct Case {
    PrimitiveShape shape;
    const char* id;
    bool closed;
    // Volumes follow from shapes that fill the unit box: a sphere of radius 0.5 has 4/3 * pi *
    // 0.125 = 0.5236, and a cylinder of that radius and height 1 has pi * 0.25 = 0.7854.
    float volume;  // of the closed shape; 0: not checked
  };
  const Case cases[] = {
      {PrimitiveShape::Cube, "Cube", true, 1.f},
      {PrimitiveShape::Sphere, "Sphere", true, 0.5236f},
      {PrimitiveShape::Cylinder, "Cylinder", true, 0.7854f},
      {PrimitiveShape::Capsule, "Capsule", true, 0.1636f},
      {PrimitiveShape::Quad, "Quad", false, 0},
      {PrimitiveShape::Plane, "Plane", false, 0},
      {PrimitiveShape::Cone, "Cone", true, 0.2618f},
      {PrimitiveShape::Torus, "Torus", true, 0.1554f},
      {PrimitiveShape::Star, "Star", true, 0},
      {PrimitiveShape::Heart, "Heart", true, 0},
  };
  for (const Case& c : cases) {
    // Flat facets cut inside a curved surface, so a coarser mesh loses more volume and gets a
    // wider tolerance, given as a share of the expected volume.
    for (const auto& [detail, name, tolerance] :
         {std::tuple{platform::Detail::Fine, "fine", 0.1f}, std::tuple{platform::Detail::Medium, "medium", 0.15f},
          std::tuple{platform::Detail::Coarse, "coarse", 0.25f}}) {
      SCOPED_TRACE(name);
      const platform::Mesh& m = platform::primitiveMesh(c.shape, detail);
      // These two stop the test at once, as the loop below reads the indices three at a time.
      ASSERT_FALSE(m.indices.empty()) << c.id;
      ASSERT_EQ(m.indices.size() % 3, 0u) << c.id;
      for (const auto& v : m.vertices) {
        EXPECT_NEAR(v.normal.length(), 1.f, 1e-3f) << c.id;
        for (float q : {v.position.x, v.position.y, v.position.z}) EXPECT_LE(std::fabs(q), 0.5f + 1e-4f) << c.id;
      }
      float volume = 0;
      int against = 0;
      for (std::size_t k = 0; k < m.indices.size(); k += 3) {
        ASSERT_LT(m.indices[k + 2], m.vertices.size()) << c.id;
        const auto& a = m.vertices[m.indices[k]];
        const auto& b = m.vertices[m.indices[k + 1]];
        const auto& cc = m.vertices[m.indices[k + 2]];
        const Vec3 n = cross(b.position - a.position, cc.position - a.position);
        // The winding must agree with the authored normals, or culling hides the front.
        if (dot(n, a.normal + b.normal + cc.normal) <= 0) ++against;
        // Signed volume of the tetrahedron from the origin to this triangle. Outward faces add and
        // inward ones subtract, so a closed mesh sums to its volume. In a unit cube of twelve
        // triangles, each gives 0.5 (area) * 0.5 (distance) / 3 = 1/12, in total 1.
        volume += dot(a.position, cross(b.position, cc.position)) / 6;
      }
      EXPECT_EQ(against, 0) << c.id << ": triangles wound against their normals";
      if (c.closed) {
        // For Star and Heart, whose table volume is 0, this sign is the one volume check made.
        EXPECT_GT(volume, 0.f) << c.id;
      }
      if (c.volume > 0) {
        EXPECT_NEAR(volume, c.volume, c.volume * tolerance) << c.id;
      }
      EXPECT_EQ(m.doubleSided, c.shape == PrimitiveShape::Quad) << c.id;
    }
  }
}

}  // namespace
