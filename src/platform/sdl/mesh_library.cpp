/*
 * Builds the triangle meshes of the primitive shapes and chooses how finely a shape is divided for
 * its size on screen. Each shape function fills a Builder, through its surface helpers or vertex
 * by vertex, and moves the finished mesh out. The first call to primitiveMesh builds every shape
 * at every level of detail into one static table, and later calls only look up an entry. detailFor
 * supplies the level for that lookup and touches no mesh.
 */
#include "platform/sdl/mesh_library.h"

#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

using engine::Vec2;
using engine::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector too short to have a direction becomes straight up, which avoids dividing by zero.
Vec3 normalized(const Vec3& v) {
  const float l = v.length();
  return l > 1e-9f ? v * (1.f / l) : Vec3{0, 1, 0};
}

// Collects vertices and indices in one mesh. Helpers append, so several can be combined in a
// shape, as a cylinder does with its side and two discs. Triangles are wound to agree with an
// outward direction, so callers need not care about the order of corners beyond going round the
// face.
class Builder {
 public:
  std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh.vertices.push_back({p, normalized(n), uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  }
  // Adds a triangle, turning it round if needed so it faces along `outward`.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    const Vec3& pa = mesh.vertices[a].position;
    const Vec3 n = cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // Swapping two corners reverses the winding, and with it the sign of the cross product. A
    // triangle seen edge-on to outward gives 0 and is left alone.
    if (dot(n, outward) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The summed vertex normals stand in for the outward direction, so they must point out of the
    // surface and not cancel.
    const Vec3 outward = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    triangle(a, b, c, outward);
  }
  // A flat-shaded facet: its own vertices, so the face reads as one plane.
  void facet(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 ua = {}, Vec2 ub = {}, Vec2 uc = {}) {
    Vec3 n = normalized(cross(b - a, c - a));
    // The corners may come in either order, so the computed normal is flipped to the outward side
    // before the vertices store it.
    if (dot(n, outward) < 0) n = n * -1.f;
    // The three vertices may be appended in any order, as C++ leaves argument evaluation open; the
    // returned indices still match the corners.
    triangle(vertex(a, n, ua), vertex(b, n, ub), vertex(c, n, uc), outward);
  }
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {  // a b c d around the face
    const auto ia = vertex(a, n, {0, 0}), ib = vertex(b, n, {1, 0}), ic = vertex(c, n, {1, 1}),
               id = vertex(d, n, {0, 1});
    // Both triangles share the diagonal from a to c, so the corners must follow the edge of the
    // face; a crossed order would fold it.
    triangle(ia, ib, ic, n);
    triangle(ia, ic, id, n);
  }
  // A smooth surface of revolution around y: `profile` gives (radius, y) per row, bottom to top.
  void lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments, float v0, float v1) {
    // Indices count from the vertices already present, which lets a lathe follow other parts in
    // the same mesh.
    const std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
    // At least two rows are needed, since v is divided by rows - 1, and normals must have as many
    // entries as profile.
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r)
      for (int s = 0; s <= segments; ++s) {
        // The last column, s == segments, repeats the first position with u = 1. Sharing the first
        // column instead would run the texture backwards across the last strip.
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
        const float ca = std::cos(a), sa = std::sin(a);
        const Vec2 p = profile[static_cast<std::size_t>(r)], n = normals[static_cast<std::size_t>(r)];
        vertex({p.x * ca, p.y, p.x * sa}, {n.x * ca, n.y, n.x * sa},
               {static_cast<float>(s) / static_cast<float>(segments),
                v0 + (v1 - v0) * static_cast<float>(r) / static_cast<float>(rows - 1)});
      }
    const auto w = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
      for (int s = 0; s < segments; ++s) {
        const std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * w + static_cast<std::uint32_t>(s);
        const std::uint32_t i1 = i0 + 1, i2 = i0 + w, i3 = i0 + w + 1;
        // i0 and i3 are opposite corners of the cell, i0 on the lower row and i3 on the upper, so
        // their normals together point out of its middle.
        const Vec3 mid = mesh.vertices[i0].normal + mesh.vertices[i3].normal;
        // Rows that collapse to a point (poles, apex) give one triangle, not two.
        if (profile[static_cast<std::size_t>(r)].x > 1e-6f) triangle(i0, i1, i3, mid);
        // This triangle has its edge on the upper row, so the upper radius decides. The tolerance
        // matters because the cosine at a sphere's pole comes out as a tiny number, not exactly 0.
        if (profile[static_cast<std::size_t>(r + 1)].x > 1e-6f) triangle(i0, i3, i2, mid);
      }
  }
  void disc(float y, float radius, int segments, bool up) {
    const Vec3 n{0, up ? 1.f : -1.f, 0};
    // The disc has its own vertices with a vertical normal, so the edge between a cap and a curved
    // side stays sharp.
    const auto centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
      vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
      triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1, n);
  }
  // A slab from an outline in the x-y plane (fits [-0.5, 0.5]), domed
  // towards both faces so it catches light like a puffy sticker.
  void puffedOutline(const std::vector<Vec2>& outline, Vec2 centre, float rimDepth, float domeDepth, bool smooth) {
    const std::size_t n = outline.size();
    for (int side = -1; side <= 1; side += 2) {
      const float s = static_cast<float>(side);
      // Each face is a fan from this apex, so centre must lie inside the outline with a clear line
      // to every edge. A star has its rim at 0.09 and its apex at 0.2 on both sides, 0.4 thick in
      // all.
      const Vec3 apex{centre.x, centre.y, s * domeDepth};
      for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        const Vec3 pa{a.x, a.y, s * rimDepth}, pb{b.x, b.y, s * rimDepth};
        const Vec3 outward{0, 0, s};
        if (smooth) {
          // Normals lean outwards at the rim so the dome shades round.
          auto rimNormal = [&](Vec2 p) {
            // At a rim point 0.5 from the centre the sideways part is 0.7 against 1 along z, a
            // lean of about 35 degrees.
            return normalized(Vec3{(p.x - centre.x) * 1.4f, (p.y - centre.y) * 1.4f, s});
          };
          triangle(vertex(apex, {0, 0, s}, {0.5f, 0.5f}), vertex(pa, rimNormal(a), {a.x + 0.5f, a.y + 0.5f}),
                   vertex(pb, rimNormal(b), {b.x + 0.5f, b.y + 0.5f}), outward);
        } else {
          facet(apex, pa, pb, outward, {0.5f, 0.5f}, {a.x + 0.5f, a.y + 0.5f}, {b.x + 0.5f, b.y + 0.5f});
        }
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = outline[i], b = outline[(i + 1) % n];
      // Turning the edge (dx, dy) into (dy, -dx) gives a perpendicular, though on a side that
      // depends on the outline's direction.
      const Vec3 edgeOut = normalized(Vec3{b.y - a.y, -(b.x - a.x), 0});
      // The outline may run either way round; point the side out from the centre.
      const Vec3 fromCentre{(a.x + b.x) / 2 - centre.x, (a.y + b.y) / 2 - centre.y, 0};
      const Vec3 out = dot(edgeOut, fromCentre) >= 0 ? edgeOut : edgeOut * -1.f;
      // The wall joins the two rims and carries a flat normal of its own, so the rim stays a
      // visible edge even on a smooth shape.
      quad({a.x, a.y, -rimDepth}, {b.x, b.y, -rimDepth}, {b.x, b.y, rimDepth}, {a.x, a.y, rimDepth}, out);
    }
  }

  Mesh mesh;
};

Mesh cube() {
  Builder b;
  const float h = 0.5f;
  // Each face gets four vertices of its own, which keeps the corners sharp. The four upright faces
  // list their low corners first, so v rises with y.
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // front, towards -z
  b.quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  b.quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  b.quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  b.quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  b.quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  // The mesh is a member, not a local variable, so without std::move it would be copied.
  return std::move(b.mesh);
}

// The facet count of a curved shape at each level of detail.
int pick(Detail d, int fine, int medium, int coarse) {
  return d == Detail::Fine ? fine : d == Detail::Medium ? medium : coarse;
}

Mesh sphere(Detail d) {
  Builder b;
  std::vector<Vec2> profile, normals;
  const int rings = pick(d, 10, 8, 6);
  for (int r = 0; r <= rings; ++r) {
    // The angle runs from the south pole to the north, with one more row than rings. Fine has rows
    // 18 degrees apart and 288 triangles, since both pole rings lose half of theirs.
    const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  b.lathe(profile, normals, pick(d, 16, 13, 10), 0, 1);
  return std::move(b.mesh);
}

Mesh cylinder(Detail d) {
  Builder b;
  const int n = pick(d, 18, 14, 10);
  // Two rows are enough for a straight wall, and the horizontal normals make it shade as round.
  b.lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, n, 0, 1);
  b.disc(0.5f, 0.5f, n, true);
  b.disc(-0.5f, 0.5f, n, false);
  return std::move(b.mesh);
}

Mesh capsule(Detail d) {
  Builder b;
  std::vector<Vec2> profile, normals;
  const float r = 0.25f;
  const int steps = pick(d, 5, 4, 3);
  for (int i = 0; i <= steps; ++i) {  // lower cap, bottom to equator
    const float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(steps);
    profile.push_back({r * std::cos(a), -0.25f + r * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  // The upper cap starts again at the equator, now at y = 0.25. The strip between the two equator
  // rows is the straight wall, and the whole spans 0.5 in width and 1 in height.
  for (int i = 0; i <= steps; ++i) {
    const float a = kPi / 2 * static_cast<float>(i) / static_cast<float>(steps);
    profile.push_back({r * std::cos(a), 0.25f + r * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  b.lathe(profile, normals, pick(d, 16, 13, 10), 0, 1);
  return std::move(b.mesh);
}

Mesh quadMesh() {
  Builder b;
  b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  // There is only one face, with its normal towards -z, so the mesh is marked to be seen from
  // behind as well.
  b.mesh.doubleSided = true;
  return std::move(b.mesh);
}

Mesh plane() {
  Builder b;
  const Vec3 up{0, 1, 0};
  const auto a = b.vertex({-0.5f, 0, -0.5f}, up, {0, 0}), c = b.vertex({0.5f, 0, -0.5f}, up, {1, 0});
  const auto d = b.vertex({0.5f, 0, 0.5f}, up, {1, 1}), e = b.vertex({-0.5f, 0, 0.5f}, up, {0, 1});
  b.triangle(a, d, c, up);
  b.triangle(a, e, d, up);
  return std::move(b.mesh);
}

Mesh cone(Detail d) {
  Builder b;
  const int n = pick(d, 18, 14, 10);
  // Side normals lean up by the slope; the apex row repeats them so the tip shades smoothly.
  const float slope = std::atan2(0.5f, 1.f);
  // The radius shrinks by 0.5 over a height of 1, so the normal is about (0.89, 0.45), at right
  // angles to the side. The middle row lies on that same straight side and does not change the
  // outline.
  const Vec2 nrm{std::cos(slope), std::sin(slope)};
  b.lathe({{0.5f, -0.5f}, {0.25f, 0}, {0, 0.5f}}, {nrm, nrm, nrm}, n, 0, 1);
  b.disc(-0.5f, 0.5f, n, false);
  return std::move(b.mesh);
}

Mesh torus(Detail d) {
  Builder b;
  const int major = pick(d, 22, 16, 12), minor = pick(d, 10, 8, 6);
  const float majorF = static_cast<float>(major), minorF = static_cast<float>(minor);
  // R is the ring's radius and r the tube's: the outside reaches 0.35 + 0.15 = 0.5 and the hole
  // has a radius of 0.2.
  const float R = 0.35f, r = 0.15f;
  for (int i = 0; i <= major; ++i)
    for (int j = 0; j <= minor; ++j) {
      const float u = static_cast<float>(i) / majorF * 2 * kPi, v = static_cast<float>(j) / minorF * 2 * kPi;
      const Vec3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
      b.vertex({(R + r * std::cos(v)) * std::cos(u), r * std::sin(v), (R + r * std::cos(v)) * std::sin(u)}, n,
               {static_cast<float>(i) / majorF, static_cast<float>(j) / minorF});
    }
  for (int i = 0; i < major; ++i)
    for (int j = 0; j < minor; ++j) {
      const auto w = static_cast<std::uint32_t>(minor + 1);
      // c is the same point of the tube one step further round the ring. Indices start at 0 here,
      // so the grid must be the first thing in the builder.
      const std::uint32_t a = static_cast<std::uint32_t>(i) * w + static_cast<std::uint32_t>(j), c = a + w;
      b.triangle(a, c, c + 1);
      b.triangle(a, c + 1, a + 1);
    }
  return std::move(b.mesh);
}

Mesh star() {
  std::vector<Vec2> outline;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    // Even points are tips and odd ones notches, 36 degrees apart, beginning with a tip at the
    // top.
    const float rad = i % 2 == 0 ? 0.5f : 0.23f;
    outline.push_back({rad * std::cos(a), rad * std::sin(a)});
  }
  Builder b;
  b.puffedOutline(outline, {0, 0}, 0.09f, 0.2f, false);
  return std::move(b.mesh);
}

Mesh heart(Detail d) {
  std::vector<Vec2> outline;
  const int points = pick(d, 40, 28, 20);
  for (int i = 0; i < points; ++i) {
    // t stops one step short of a full turn because puffedOutline joins the last point to the
    // first.
    const float t = static_cast<float>(i) / static_cast<float>(points) * 2 * kPi;
    const float s = std::sin(t);
    // The parametric heart spans about 32 x 29 units; scaled into the unit box.
    outline.push_back({16 * s * s * s / 34.f,
                       (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t) + 2.5f) / 34.f});
  }
  Builder b;
  // The apex sits at y = 0.02, below the notch at 7.5 / 34 = 0.22, so the fan can reach both
  // lobes.
  b.puffedOutline(outline, {0, 0.02f}, 0.08f, 0.2f, true);
  return std::move(b.mesh);
}

Mesh build(engine::PrimitiveShape s, Detail d) {
  using P = engine::PrimitiveShape;
  switch (s) {
    case P::Cube:
      return cube();
    case P::Sphere:
      return sphere(d);
    case P::Cylinder:
      return cylinder(d);
    case P::Capsule:
      return capsule(d);
    case P::Quad:
      return quadMesh();
    case P::Plane:
      return plane();
    case P::Cone:
      return cone(d);
    case P::Torus:
      return torus(d);
    case P::Star:
      return star();
    case P::Heart:
      return heart(d);
  }
  // Reached only by a value outside the listed shapes, which is drawn as a cube.
  return cube();
}

}  // namespace

// The table is filled once, on the first call, and C++ makes other threads wait for that. The
// returned reference stays valid until the program's static objects are destroyed.
const Mesh& primitiveMesh(engine::PrimitiveShape shape, Detail detail) {
  // Both counts must match their enums, as the loops cast plain numbers to shapes and details.
  constexpr std::size_t kShapes = 10, kDetails = 3;
  static const std::array<Mesh, kShapes* kDetails> meshes = [] {
    std::array<Mesh, kShapes * kDetails> m;
    for (std::size_t d = 0; d < kDetails; ++d)
      for (std::size_t i = 0; i < kShapes; ++i)
        m[d * kShapes + i] = build(static_cast<engine::PrimitiveShape>(i), static_cast<Detail>(d));
    return m;
  }();
  const auto i = static_cast<std::size_t>(shape);
  // Entries are grouped by detail: detail 2 and shape 3 give index 23. An unknown shape falls back
  // to shape 0 at the same detail, but detail itself is not checked and must be below 3.
  return meshes[static_cast<std::size_t>(detail) * kShapes + (i < kShapes ? i : 0)];
}

Detail detailFor(engine::PrimitiveShape shape, float screenRadius) {
  // A capsule is half as wide as it is long: its facets are as small as
  // those of a sphere of half the size.
  if (shape == engine::PrimitiveShape::Capsule) screenRadius *= 0.5f;
  // Each limit belongs to the finer level: 28 is Medium and 56 is Fine. A capsule of radius 60
  // counts as 30 and gets Medium, where a sphere of that radius gets Fine.
  if (screenRadius < 28.f) return Detail::Coarse;
  if (screenRadius < 56.f) return Detail::Medium;
  return Detail::Fine;
}

}  // namespace platform
