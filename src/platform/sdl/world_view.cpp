#include "platform/sdl/world_view.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/world.h"
#include "platform/sdl/mesh_library.h"
#include "platform/sdl/particle_field.h"

namespace platform {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 normalized(const Vec3& v) {
  const float l = v.length();
  return l > 1e-9f ? v * (1.f / l) : Vec3{0, 1, 0};
}

// A vertex on its way through the pipeline: view space, lit colour, texture coordinates (v up).
struct PV {
  Vec3 p;
  Color c;
  float u = 0, v = 0;
};

PV lerp(const PV& a, const PV& b, float t) {
  return {Vec3::lerp(a.p, b.p, t),
          {a.c.r + (b.c.r - a.c.r) * t, a.c.g + (b.c.g - a.c.g) * t, a.c.b + (b.c.b - a.c.b) * t,
           a.c.a + (b.c.a - a.c.a) * t},
          a.u + (b.u - a.u) * t,
          a.v + (b.v - a.v) * t};
}

// A convex piece of a triangle: each clip adds at most one corner, and a
// triangle meets at most five planes (near, two per texture axis), so a few
// corners on the stack are enough and nothing is allocated per piece.
struct Polygon {
  static constexpr std::size_t kMax = 12;
  std::array<PV, kMax> v;
  std::size_t n = 0;
  void push(const PV& p) {
    if (n < kMax) v[n++] = p;
  }
  std::size_t size() const { return n; }
  const PV& operator[](std::size_t i) const { return v[i]; }
};

// Keeps the part where dist(v) >= 0 (Sutherland-Hodgman against one plane).
template <class Dist>
Polygon clip(const Polygon& in, Dist dist) {
  Polygon out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const PV& a = in[i];
    const PV& b = in[(i + 1) % in.size()];
    const float da = dist(a), db = dist(b);
    if (da >= 0) out.push(a);
    if ((da >= 0) != (db >= 0)) out.push(lerp(a, b, da / (da - db)));
  }
  return out;
}

struct Camera {
  Vec3 eye;
  Quat inv;  // world to view rotation
  Vec3 up;   // the world's up axis in view space
  float focal = 1, nearClip = 0.3f, farClip = 1000;
  float cx = 0, cy = 0;
  Viewport vp;
  Vec3 toView(const Vec3& w) const { return inv.rotate(w - eye); }
  Vec2 project(const Vec3& v) const { return {cx + v.x / v.z * focal, cy - v.y / v.z * focal}; }
  // True when a sphere in view space lies wholly outside the view.
  bool outside(const Vec3& c, float r) const {
    if (c.z + r < nearClip || c.z - r > farClip) return true;
    const float hx = (vp.width / 2) / focal, hy = (vp.height / 2) / focal;  // tangents of the half angles
    const float kx = 1 / std::sqrt(1 + hx * hx), ky = 1 / std::sqrt(1 + hy * hy);
    return (c.x - hx * c.z) * kx > r || (-c.x - hx * c.z) * kx > r || (c.y - hy * c.z) * ky > r ||
           (-c.y - hy * c.z) * ky > r;
  }
};

struct Lighting {
  Vec3 toLight = normalized({0.35f, 0.85f, -0.45f});  // from up, left of and behind the camera
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1;
  float ambient = 0.38f;
};

Lighting findLight(const engine::World& world) {
  Lighting l;
  world.forEachObject([&](engine::SceneObject& o) {
    if (!o.activeInHierarchy()) return true;
    const auto* light = o.getComponent<engine::Light>();
    if (!light || !light->isEnabled()) return true;
    // A directional light shines along its forward axis.
    l.toLight = normalized(o.transform().rotation().rotate({0, 0, -1}));
    l.color = light->color;
    l.intensity = light->intensity;
    l.ambient = std::clamp(light->ambient, 0.f, 1.f);
    return false;
  });
  return l;
}

// `n`, `toEye` and `light.toLight` share one space (the view's); `up` is how
// far the normal points up in the world.
Color shade(const engine::MaterialState& m, const Lighting& light, const Vec3& n, const Vec3& toEye, float up) {
  const Color base = m.color;
  if (m.emissive) return base;
  const float ndl = std::max(dot(n, light.toLight), 0.f);
  // A touch of sky from above keeps faces turned away from the light readable.
  const float ambient = light.ambient * (0.8f + 0.2f * (0.5f + 0.5f * up));
  const float diffuse = ndl * (1 - light.ambient) * light.intensity;
  const float gloss = std::clamp(m.glossiness, 0.f, 1.f);
  const Vec3 h = normalized(light.toLight + toEye);
  const float specular =
      ndl > 0 && gloss > 0 ? std::pow(std::max(dot(n, h), 0.f), 4 + 60 * gloss) * gloss * 0.55f * light.intensity : 0;
  const float away = 1 - std::clamp(dot(n, toEye), 0.f, 1.f);
  const float rim = away * away * away * 0.12f;
  auto channel = [&](float b, float lc) {
    return std::clamp(b * (ambient + diffuse * lc) + (specular + rim) * lc, 0.f, 1.f);
  };
  return {channel(base.r, light.color.r), channel(base.g, light.color.g), channel(base.b, light.color.b), base.a};
}

class Emitter {
 public:
  Emitter(const Camera& cam, std::vector<DrawTriangle>& out) : cam_(cam), out_(out) {}

  // One view-space triangle: split if long, clipped at the near plane, cut at
  // texture tile edges, projected and appended.
  void triangle(const PV& a, const PV& b, const PV& c, bool floor, const engine::Texture* tex, int depth = 0) {
    const float ab = (a.p - b.p).length(), bc = (b.p - c.p).length(), ca = (c.p - a.p).length();
    const float longest = std::max({ab, bc, ca});
    // Textures are mapped linearly on screen, so a textured triangle that
    // recedes steeply is split further until the error does not show.
    const float zlo = std::min({a.p.z, b.p.z, c.p.z}), zhi = std::max({a.p.z, b.p.z, c.p.z});
    const bool steep = tex && zlo > cam_.nearClip && (zhi - zlo) > 0.12f * zlo && longest > 0.25f;
    // Far away a longer piece covers as few pixels as a short one near by.
    const float maxEdge = std::max(WorldView::kMaxEdge, zlo * 0.2f);
    if ((longest > maxEdge || steep) && depth < 12) {
      if (ab == longest) {
        const PV m = lerp(a, b, 0.5f);
        triangle(a, m, c, floor, tex, depth + 1);
        triangle(m, b, c, floor, tex, depth + 1);
      } else if (bc == longest) {
        const PV m = lerp(b, c, 0.5f);
        triangle(a, b, m, floor, tex, depth + 1);
        triangle(a, m, c, floor, tex, depth + 1);
      } else {
        const PV m = lerp(c, a, 0.5f);
        triangle(a, b, m, floor, tex, depth + 1);
        triangle(m, b, c, floor, tex, depth + 1);
      }
      return;
    }
    const float zmax = std::max({a.p.z, b.p.z, c.p.z});
    if (zmax < cam_.nearClip) return;
    // Floors are keyed by their far corner so what stands on them paints over them.
    const float key = floor ? zmax : (a.p.z + b.p.z + c.p.z) / 3;
    const bool crossesNear = zlo < cam_.nearClip;
    if (!tex && !crossesNear) {
      // Most triangles: wholly in front and plain, so no polygon to build.
      emitTriangle(a, b, c, key);
      return;
    }
    Polygon poly;
    poly.push(a);
    poly.push(b);
    poly.push(c);
    if (crossesNear) {
      poly = clip(poly, [&](const PV& v) { return v.p.z - cam_.nearClip; });
      if (poly.size() < 3) return;
    }
    if (!tex) {
      emitPolygon(poly, key, nullptr, 0, 0);
      return;
    }
    // The renderer cannot wrap textures, so each piece gets a single tile.
    tiles(poly, true, [&](const Polygon& pu, int cu) {
      tiles(pu, false, [&](const Polygon& pv, int cv) { emitPolygon(pv, key, tex, cu, cv); });
    });
  }

  void polygon2d(const std::vector<Vec2>& pts, const Color& rim, const Color& centre, float depth) {
    if (pts.size() < 3) return;
    Vec2 mid{0, 0};
    for (const Vec2& p : pts) mid = {mid.x + p.x, mid.y + p.y};
    mid = {mid.x / static_cast<float>(pts.size()), mid.y / static_cast<float>(pts.size())};
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vec2& p = pts[i];
      const Vec2& q = pts[(i + 1) % pts.size()];
      DrawTriangle t;
      t.v[0] = {mid.x, mid.y, centre, 0, 0};
      t.v[1] = {p.x, p.y, rim, 0, 0};
      t.v[2] = {q.x, q.y, rim, 0, 0};
      t.depth = depth;
      out_.push_back(t);
    }
  }

  void quad2d(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color& col, float depth) {
    DrawTriangle t;
    t.depth = depth;
    t.v[0] = {a.x, a.y, col, 0, 0};
    t.v[1] = {b.x, b.y, col, 0, 0};
    t.v[2] = {c.x, c.y, col, 0, 0};
    out_.push_back(t);
    t.v[1] = {c.x, c.y, col, 0, 0};
    t.v[2] = {d.x, d.y, col, 0, 0};
    out_.push_back(t);
  }

 private:
  // Calls `piece(part, cell)` for the part of `poly` in each whole-number cell along one texture axis.
  template <class Piece>
  void tiles(const Polygon& poly, bool alongU, const Piece& piece) {
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const float s = alongU ? poly[i].u : poly[i].v;
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
    const int first = static_cast<int>(std::floor(lo));
    int last = static_cast<int>(std::ceil(hi)) - 1;
    last = std::max(first, std::min(last, first + 63));
    if (first == last) {
      piece(poly, first);
      return;
    }
    for (int k = first; k <= last; ++k) {
      const float k0 = static_cast<float>(k), k1 = k0 + 1;
      Polygon p = clip(poly, [&](const PV& v) { return (alongU ? v.u : v.v) - k0; });
      if (p.size() >= 3) p = clip(p, [&](const PV& v) { return k1 - (alongU ? v.u : v.v); });
      if (p.size() >= 3) piece(p, k);
    }
  }

  void emitTriangle(const PV& a, const PV& b, const PV& c, float key) {
    DrawTriangle t;
    const PV* corners[3] = {&a, &b, &c};
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (int i = 0; i < 3; ++i) {
      const Vec2 s = cam_.project(corners[i]->p);
      t.v[i] = DrawVertex{s.x, s.y, corners[i]->c, corners[i]->u, 1.f - corners[i]->v};
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
      y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    const Viewport& vp = cam_.vp;
    if (x1 < vp.x || x0 > vp.x + vp.width || y1 < vp.y || y0 > vp.y + vp.height) return;
    t.depth = key;
    out_.push_back(t);
  }

  void emitPolygon(const Polygon& poly, float key, const engine::Texture* tex, int cellU, int cellV) {
    auto toDraw = [&](const PV& v) {
      const Vec2 s = cam_.project(v.p);
      // Stored textures run top to bottom, so v flips.
      return DrawVertex{s.x, s.y, v.c, v.u - static_cast<float>(cellU), 1.f - (v.v - static_cast<float>(cellV))};
    };
    std::vector<DrawVertex>& pts = projected_;
    pts.clear();
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      pts.push_back(toDraw(poly[i]));
      x0 = std::min(x0, pts.back().x), x1 = std::max(x1, pts.back().x);
      y0 = std::min(y0, pts.back().y), y1 = std::max(y1, pts.back().y);
    }
    // Pieces wholly off the picture (the belt's far sides) cost nothing to drop.
    const Viewport& vp = cam_.vp;
    if (x1 < vp.x || x0 > vp.x + vp.width || y1 < vp.y || y0 > vp.y + vp.height) return;
    const DrawVertex first = pts[0];
    DrawVertex prev = pts[1];
    for (std::size_t i = 2; i < pts.size(); ++i) {
      const DrawVertex cur = pts[i];
      DrawTriangle t;
      t.v[0] = first;
      t.v[1] = prev;
      t.v[2] = cur;
      t.depth = key;
      t.texture = tex;
      out_.push_back(t);
      prev = cur;
    }
  }

  const Camera& cam_;
  std::vector<DrawTriangle>& out_;
  std::vector<DrawVertex> projected_;
};

// Works in view space throughout: the camera sits at the origin, and the
// lighting was turned into the view's space once per frame.
void drawMesh(const engine::MeshRenderer& r, const Camera& cam, const Lighting& light,
              const WorldView::RepeatOf& repeatOf, Emitter& emit, std::vector<PV>& scratch, std::vector<char>& lit) {
  const engine::Transform& t = r.object().transform();
  const Vec3 pos = t.position();
  const Vec3 scale = t.lossyScale();
  const float radius = 0.87f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const Vec3 centre = cam.toView(pos);
  if (cam.outside(centre, radius)) return;
  const Quat toView = cam.inv * t.rotation();

  const engine::MaterialState& m = r.drawnMaterial();
  // Small on screen: fewer facets look the same and cost less to paint.
  const Detail detail = centre.z > cam.nearClip ? detailFor(r.shape, radius * cam.focal / centre.z) : Detail::Fine;
  const Mesh& mesh = primitiveMesh(r.shape, detail);
  const engine::Texture* tex = m.mainTexture;
  const Vec2 repeat = tex && repeatOf ? repeatOf(*tex) : Vec2{1, 1};
  const Vec2 offset = m.textureOffset("_MainTex");
  auto inverse = [](float s) { return std::fabs(s) > 1e-6f ? 1 / s : 0.f; };
  const Vec3 invScale{inverse(scale.x), inverse(scale.y), inverse(scale.z)};

  scratch.resize(mesh.vertices.size());
  lit.assign(mesh.vertices.size(), 0);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const MeshVertex& mv = mesh.vertices[i];
    scratch[i].p = centre + toView.rotate(Vec3::scale(mv.position, scale));
    scratch[i].u = mv.uv.x * repeat.x + offset.x;
    scratch[i].v = mv.uv.y * repeat.y + offset.y;
  }
  // Only vertices of faces that show are lit (about half of a closed mesh).
  auto shown = [&](std::uint32_t i) -> const PV& {
    if (!lit[i]) {
      const Vec3 n = normalized(toView.rotate(Vec3::scale(mesh.vertices[i].normal, invScale)));
      scratch[i].c = shade(m, light, n, normalized(scratch[i].p * -1.f), dot(n, cam.up));
      lit[i] = 1;
    }
    return scratch[i];
  };
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    std::uint32_t ia = mesh.indices[k], ib = mesh.indices[k + 1], ic = mesh.indices[k + 2];
    if (mirrored) std::swap(ib, ic);
    const Vec3& pa = scratch[ia].p;
    const Vec3 faceN = cross(scratch[ib].p - pa, scratch[ic].p - pa);
    const bool front = dot(faceN, pa) < 0;
    // Facing up within about 45 degrees, without a square root.
    const float up = dot(faceN, cam.up);
    const bool floor = up > 0 && up * up > 0.49f * dot(faceN, faceN);
    if (front) {
      emit.triangle(shown(ia), shown(ib), shown(ic), floor, tex);
    } else if (mesh.doubleSided) {
      // The back of a two-sided face is lit as a face of its own.
      PV a = scratch[ia], b = scratch[ib], c = scratch[ic];
      const Vec3 n = normalized(faceN * -1.f);
      a.c = b.c = c.c = shade(m, light, n, normalized(pa * -1.f), dot(n, cam.up));
      emit.triangle(a, c, b, dot(n, cam.up) > 0.7f, tex);
    }
  }
}

std::vector<Vec2> particleOutline(engine::PrimitiveShape shape, Vec2 c, float r, float spin) {
  std::vector<Vec2> pts;
  auto ring = [&](int n, float phase, auto radiusAt) {
    for (int i = 0; i < n; ++i) {
      const float a = phase + static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(n);
      const float rr = radiusAt(i) * r;
      pts.push_back({c.x + std::cos(a) * rr, c.y - std::sin(a) * rr});
    }
  };
  using P = engine::PrimitiveShape;
  switch (shape) {
    case P::Cube:
    case P::Quad:
    case P::Plane:
      ring(4, spin + 0.785f, [](int) { return 1.2f; });
      break;
    case P::Star:
      ring(10, spin + 1.5708f, [](int i) { return i % 2 ? 0.45f : 1.25f; });
      break;
    case P::Heart: {
      for (int i = 0; i < 16; ++i) {
        const float t = static_cast<float>(i) / 16.f * 2 * std::numbers::pi_v<float>;
        const float s = std::sin(t);
        const float hx = 16 * s * s * s / 16.f,
                    hy = (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 16.f;
        pts.push_back({c.x + hx * r * 1.1f, c.y - (hy + 0.2f) * r * 1.1f});
      }
      break;
    }
    case P::Cone:
      ring(3, spin + 1.5708f, [](int) { return 1.2f; });
      break;
    default:
      ring(8, spin, [](int) { return 1.f; });
      break;
  }
  return pts;
}

}  // namespace

const engine::Camera* WorldView::windowCamera(const engine::World& world) {
  const engine::Camera* main = engine::Camera::main(world);
  if (main && main->targetTexture.empty()) return main;
  const engine::Camera* found = nullptr;
  world.forEachObject([&](engine::SceneObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (const auto* c : o.getComponents<engine::Camera>())
      if (c->isEnabled() && c->targetTexture.empty() && (!found || c->depth < found->depth)) found = c;
    return true;
  });
  return found;
}

void WorldView::build(const engine::World& world, const ParticleField& particles, const Viewport& vp, const Vec3& shake,
                      const RepeatOf& repeatOf, WorldFrame& out) const {
  out.triangles.clear();
  const engine::Camera* camera = windowCamera(world);
  out.hasCamera = camera != nullptr;
  if (!camera) return;
  out.background = camera->backgroundColor;

  Camera cam;
  const engine::Transform& ct = camera->object().transform();
  cam.eye = ct.position() + shake;
  cam.inv = ct.rotation().inverse();
  const float fov = std::clamp(camera->fieldOfView, 1.f, 179.f) * std::numbers::pi_v<float> / 180.f;
  // The field of view spans a 9:16 picture's height: a taller phone sees more
  // above and below the belt, never less of its width.
  cam.focal = (vp.width * kCanvasHeight / kCanvasWidth / 2) / std::tan(fov / 2);
  cam.nearClip = std::max(camera->nearClip, 0.01f);
  cam.farClip = std::max(camera->farClip, cam.nearClip + 0.01f);
  cam.cx = vp.x + vp.width / 2;
  cam.cy = vp.y + vp.height / 2;
  cam.vp = vp;
  cam.up = cam.inv.rotate({0, 1, 0});
  Lighting light = findLight(world);
  light.toLight = cam.inv.rotate(light.toLight);

  Emitter emit(cam, out.triangles);
  std::vector<PV> scratch;
  std::vector<char> lit;
  world.forEachObject([&](engine::SceneObject& o) {
    if (!o.activeInHierarchy()) return true;
    // Every object is visited every frame: walk its components in place
    // rather than collecting them. Meshes first, then lines, as they always came.
    for (const auto& c : o.components())
      if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get()); r && r->isEnabled())
        drawMesh(*r, cam, light, repeatOf, emit, scratch, lit);
    for (const auto& c : o.components()) {
      const auto* line = dynamic_cast<const engine::LineRenderer*>(c.get());
      if (!line || !line->isEnabled() || line->positions.size() < 2) continue;
      const auto n = line->positions.size();
      for (std::size_t i = 0; i + 1 < n; ++i) {
        auto place = [&](const Vec3& p) { return line->useWorldSpace ? p : o.transform().transformPoint(p); };
        const Vec3 a = cam.toView(place(line->positions[i])), b = cam.toView(place(line->positions[i + 1]));
        if (a.z < cam.nearClip || b.z < cam.nearClip) continue;
        const float ta = static_cast<float>(i) / static_cast<float>(n - 1),
                    tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const float wa = line->startWidth + (line->endWidth - line->startWidth) * ta;
        const float wb = line->startWidth + (line->endWidth - line->startWidth) * tb;
        const Vec2 pa = cam.project(a), pb = cam.project(b);
        Vec2 d{pb.x - pa.x, pb.y - pa.y};
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1e-3f) continue;
        const Vec2 nrm{-d.y / len, d.x / len};
        const float ha = std::max(0.5f, wa / 2 * cam.focal / a.z), hb = std::max(0.5f, wb / 2 * cam.focal / b.z);
        emit.quad2d({pa.x + nrm.x * ha, pa.y + nrm.y * ha}, {pb.x + nrm.x * hb, pb.y + nrm.y * hb},
                    {pb.x - nrm.x * hb, pb.y - nrm.y * hb}, {pa.x - nrm.x * ha, pa.y - nrm.y * ha}, line->color,
                    (a.z + b.z) / 2);
      }
    }
    return true;
  });

  particles.forEachParticle([&](const ParticleField::View& v) {
    const Vec3 p = cam.toView(v.particle->position);
    if (p.z < cam.nearClip) return;
    const float r = v.particle->size / 2 * cam.focal / p.z;
    if (r < 0.35f || v.color.a <= 0.004f) return;
    const Vec2 c = cam.project(p);
    // A lighter centre fakes a lit blob without lighting each particle.
    const Color rim{v.color.r * 0.85f, v.color.g * 0.85f, v.color.b * 0.85f, v.color.a};
    const Color mid{std::min(1.f, v.color.r * 1.2f + 0.08f), std::min(1.f, v.color.g * 1.2f + 0.08f),
                    std::min(1.f, v.color.b * 1.2f + 0.08f), v.color.a};
    emit.polygon2d(particleOutline(v.system->shape, c, r, v.particle->spin), rim, mid, p.z);
  });

  // Far to near; equal depths keep the order they came in. A radix sort of
  // the depths' bits is stable and a fraction of a comparison sort's cost.
  const std::size_t n = out.triangles.size();
  order_.resize(n);
  orderSpare_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto bits = std::bit_cast<std::uint32_t>(out.triangles[i].depth);
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits ^ 0x80000000u;
    order_[i] = {~ascending, static_cast<std::uint32_t>(i)};  // larger depth, smaller key
  }
  for (int shift = 0; shift < 32; shift += 11) {
    std::array<std::uint32_t, 2048> count{};
    for (const auto& k : order_) ++count[(k.first >> shift) & 2047u];
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) c = std::exchange(at, at + c);
    for (const auto& k : order_) orderSpare_[count[(k.first >> shift) & 2047u]++] = k;
    order_.swap(orderSpare_);
  }
  sorted_.resize(n);
  for (std::size_t i = 0; i < n; ++i) sorted_[i] = out.triangles[order_[i].second];
  out.triangles.swap(sorted_);
}

}  // namespace platform
