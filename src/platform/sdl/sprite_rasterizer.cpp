/*
 * Paints sprite definitions into pixels on the CPU: the signed distance to a shape's edge decides
 * how much of a pixel it covers. rasterizeSprite settles the pixel density, readLayer turns the
 * sprite and its extra layers into one flat list of primitives, and paintLayer blends them in list
 * order into a PaintBuffer, while text goes to the caller's TextPainter. Coordinates have y up
 * until toImage flips the rows, and the buffer holds premultiplied colour until toImage divides
 * the alpha out. isUniform runs the same readLayer at density 1, so it judges a definition by what
 * would be painted.
 */
#include "platform/sdl/sprite_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMaxPixels = 2048;  // per side; larger sprites are drawn at a lower density

// Coin and chest never reach painting: they are expanded into these.
using Shape = engine::SpriteShape;

// One drawable primitive, in pixels (y up), after composite shapes are expanded.
struct Layer {
  Shape shape = Shape::Rect;
  float x = 0, y = 0, w = 0, h = 0;
  Color color;
  bool gradient = false;
  Color to;
  engine::GradientDirection direction = engine::GradientDirection::Down;
  // Radius, softness and the thickness of Ring and Check are in pixels; for Cross and Arrow the
  // thickness is a fraction of the half-size. Rotation is in radians, counter-clockwise.
  float radius = 0, thickness = 0, inner = 0.45f, rotation = 0, softness = 1;
  int points = 5;
  bool outline = false;
  Color outlineColor;
  float outlineWidth = 0;
  bool shadow = false;
  Color shadowColor;
  Vec2 shadowOffset;
  float shadowBlur = 0;
  std::string text;
  bool bold = true;
  std::vector<Vec2> polygon;  // pixel offsets from the centre, for polygon shapes
};

// The alpha is kept. A factor of 1.18 moves each channel 18 % of the way to 1, so 0.5 becomes
// 0.59; from 2 upwards the result is plain white.
Color shade(const Color& c, float f) {  // f < 1 darkens, > 1 lightens towards white
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  const float t = std::min(f - 1, 1.f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

float length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Exact signed distance to a closed polygon (negative inside).
float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
  // d stays a squared distance through the loop, so a single square root at the end is enough.
  float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
  float sign = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e{v[j].x - v[i].x, v[j].y - v[i].y};
    const Vec2 w{p.x - v[i].x, p.y - v[i].y};
    // Projects the point on the edge and clamps to its two ends. The tiny floor keeps two
    // coinciding vertices from dividing by zero.
    const float t = std::clamp((w.x * e.x + w.y * e.y) / std::max(e.x * e.x + e.y * e.y, 1e-12f), 0.f, 1.f);
    const Vec2 b{w.x - e.x * t, w.y - e.y * t};
    d = std::min(d, b.x * b.x + b.y * b.y);
    // Counts the edges that a horizontal ray from the point crosses, flipping the sign at each.
    // One end of an edge is tested with >= and the other with <, so a vertex shared by two edges
    // is not counted twice. It works for either winding and for concave outlines such as the star.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  const float t = std::clamp((pa.x * ba.x + pa.y * ba.y) / std::max(ba.x * ba.x + ba.y * ba.y, 1e-12f), 0.f, 1.f);
  return length({pa.x - ba.x * t, pa.y - ba.y * t});
}

// The box is shrunk by the corner radius, measured, and grown again by subtracting r. With
// half-sizes 10 and 5 and r = 2, the point (13, 0) gives qx = 5 and qy = -3, so the distance is 5
// - 2 = 3. The radius is cut to the half-sizes, or the shrunken box would turn inside out.
float roundBoxDistance(Vec2 p, float hw, float hh, float r) {
  r = std::min({r, hw, hh});
  const float qx = std::fabs(p.x) - hw + r, qy = std::fabs(p.y) - hh + r;
  return length({std::max(qx, 0.f), std::max(qy, 0.f)}) + std::min(std::max(qx, qy), 0.f) - r;
}

// Close to exact near the edge, which is all antialiasing needs.
float ellipseDistance(Vec2 p, float rx, float ry) {
  rx = std::max(rx, 1e-3f);
  ry = std::max(ry, 1e-3f);
  // k is 1 on the edge. Scaling by the smaller radius keeps the result from exceeding the true
  // distance: with radii 10 and 5, the point (20, 0) gives 5 although the edge is 10 away. The
  // block test in classify needs this, since an overestimate could skip pixels that are covered.
  const float k = length({p.x / rx, p.y / ry});
  return (k - 1) * std::min(rx, ry);
}

float distanceTo(const Layer& l, Vec2 p) {
  const float hw = l.w / 2, hh = l.h / 2;
  switch (l.shape) {
    case Shape::Rect:
      return roundBoxDistance(p, hw, hh, 0);
    case Shape::RoundRect:
      return roundBoxDistance(p, hw, hh, l.radius);
    case Shape::Circle:
      return ellipseDistance(p, hw, hh);
    case Shape::Ring: {
      const float outer = ellipseDistance(p, hw, hh);
      // Cuts the hole out of the ellipse. With a thickness of 5, an outer distance of -2 stays -2
      // and is inside the band, while -7 becomes +2 and lies in the hole.
      return std::max(outer, -(outer + l.thickness));
    }
    case Shape::Check: {
      auto at = [&](float ux, float uy) { return Vec2{ux * hw, uy * hh}; };
      const float d = std::min(segmentDistance(p, at(-0.75f, 0.02f), at(-0.22f, -0.55f)),
                               segmentDistance(p, at(-0.22f, -0.55f), at(0.75f, 0.6f)));
      // Half the thickness around the two strokes gives the tick its width and its round ends.
      return d - l.thickness / 2;
    }
    case Shape::Text:
      return 1e9f;
    default:
      return polygonDistance(l.polygon, p);
  }
}

// Corners in a box from -1 to 1, y up; readLayer scales them to the layer's half-sizes. Cross and
// Arrow read the thickness here, so it must be set before the layer is pushed. Shapes that are not
// polygons give an empty list.
std::vector<Vec2> unitPolygon(const Layer& l) {
  std::vector<Vec2> v;
  switch (l.shape) {
    case Shape::Star:
      for (int i = 0; i < l.points * 2; ++i) {
        // Starts at the top tip and alternates tips with inner corners; five points make ten
        // corners, 36 degrees apart.
        const float a = kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(l.points);
        const float r = (i % 2 == 0) ? 1.f : l.inner;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
      }
      // The classic star's lower tips sit above the box's bottom edge; centre it vertically.
      {
        float lo = 1, hi = -1;
        for (const Vec2& q : v) lo = std::min(lo, q.y), hi = std::max(hi, q.y);
        // This stretches as well as shifts: the lower tips of a five-pointed star lie at about
        // -0.81 and move to -1, while the top stays at 1.
        for (Vec2& q : v) q.y = (q.y - lo) / (hi - lo) * 2 - 1;
      }
      break;
    case Shape::Heart: {
      // The parametric heart curve, scaled into [-1, 1].
      std::vector<Vec2> raw;
      for (int i = 0; i < 72; ++i) {
        const float t = static_cast<float>(i) / 72.f * 2 * kPi;
        const float s = std::sin(t);
        raw.push_back({16 * s * s * s, 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)});
      }
      float lx = 1e9f, hx = -1e9f, ly = 1e9f, hy = -1e9f;
      for (const Vec2& q : raw)
        lx = std::min(lx, q.x), hx = std::max(hx, q.x), ly = std::min(ly, q.y), hy = std::max(hy, q.y);
      // The curve's own extents are measured from the samples, so the heart touches all four sides
      // of its box.
      for (const Vec2& q : raw) v.push_back({(q.x - lx) / (hx - lx) * 2 - 1, (q.y - ly) / (hy - ly) * 2 - 1});
      break;
    }
    case Shape::Triangle:
      v = {{-1, -1}, {1, -1}, {0, 1}};
      break;
    case Shape::Diamond:
      v = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      break;
    case Shape::Hexagon:
      for (int i = 0; i < 6; ++i) {
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 3;
        v.push_back({std::cos(a), std::sin(a)});
      }
      break;
    case Shape::Cross: {
      const float t = l.thickness;  // arm half-width as a fraction of the half-size
      v = {{-t, 1}, {t, 1}, {t, t}, {1, t}, {1, -t}, {t, -t}, {t, -1}, {-t, -1}, {-t, -t}, {-1, -t}, {-1, t}, {-t, t}};
      break;
    }
    case Shape::Arrow: {
      const float t = l.thickness;  // shaft half-height
      v = {{-1, -t}, {0.15f, -t}, {0.15f, -1}, {1, 0}, {0.15f, 1}, {0.15f, t}, {-1, t}};
      break;
    }
    default:
      break;
  }
  return v;
}

bool isPolygon(Shape s) {
  return s == Shape::Star || s == Shape::Heart || s == Shape::Triangle || s == Shape::Diamond || s == Shape::Hexagon ||
         s == Shape::Cross || s == Shape::Arrow;
}

// Turns one layer (the sprite itself or an entry of "layers") into the
// primitives it stands for; composite shapes become several.
void readLayer(const engine::SpriteLayerDef& def, float density, float spriteW, float spriteH,
               std::vector<Layer>& out) {
  using engine::SpriteShape;
  const SpriteShape shape = def.shapeOrRect();
  Layer l;
  // Without a rect of its own a layer covers the whole sprite. Rect and inset are in sprite units,
  // and an inset of more than half the box leaves a size of 0, not a negative one.
  const engine::UnitRect box = def.rect.value_or(engine::UnitRect{0, 0, spriteW, spriteH});
  const float inset = def.inset;
  l.x = (box.x + inset) * density;
  l.y = (box.y + inset) * density;
  l.w = std::max(box.w - 2 * inset, 0.f) * density;
  l.h = std::max(box.h - 2 * inset, 0.f) * density;
  const float minSide = std::min(l.w, l.h);
  l.color = def.color;
  // Applied before the default gradient and outline colours are derived below, so those carry the
  // same alpha.
  l.color.a *= def.alpha;
  l.rotation = def.rotation * kPi / 180;
  // coverage divides by this, so it must stay above zero.
  l.softness = std::max(def.softness * density, 0.5f);
  if (def.gradient) {
    l.gradient = true;
    l.to = def.gradient->to.value_or(shade(l.color, 0.7f));
    l.direction = def.gradient->direction;
  }
  if (def.outline) {
    l.outline = true;
    l.outlineColor = def.outline->color.value_or(shade(l.color, 0.6f));
    l.outlineWidth = def.outline->width * density;
  }
  if (def.shadow) {
    l.shadow = true;
    l.shadowColor = def.shadow->color;
    l.shadowOffset = {def.shadow->offset.x * density, def.shadow->offset.y * density};
    l.shadowBlur = std::max(def.shadow->blur * density, 1.f);
  }
  l.radius = def.radius.value_or(0.2f * minSide / density) * density;
  l.points = def.points;
  l.inner = def.inner;
  l.text = def.text;
  l.bold = def.bold;
  // -1 stands for "not given"; the shape switch at the end then picks a default that suits the
  // shape.
  const float thicknessUnits = def.thickness.value_or(-1);

  // Polygon corners are built once here, when the layer's size and thickness are final, and not
  // again for each pixel.
  auto push = [&](Layer p) {
    if (isPolygon(p.shape)) {
      p.polygon = unitPolygon(p);
      for (Vec2& q : p.polygon) q = {q.x * p.w / 2, q.y * p.h / 2};
    }
    out.push_back(std::move(p));
  };

  if (shape == SpriteShape::Coin) {
    // A rim, a face that catches the light, an embossed ring and a star.
    Layer rim = l;
    // Only the rim keeps the coin's outline and shadow; the parts above it switch both off, or
    // they would be drawn again inside the coin. Each part is inset from the one before: a 100
    // pixel coin has a face of 84, a ring of 60 and a star of 28.
    rim.shape = Shape::Circle;
    rim.color = shade(l.color, 0.72f);
    rim.gradient = false;
    push(rim);
    Layer face = l;
    face.shape = Shape::Circle;
    face.outline = false;
    face.shadow = false;
    const float in = minSide * 0.08f;
    face.x += in, face.y += in, face.w -= 2 * in, face.h -= 2 * in;
    face.gradient = true;
    face.color = shade(l.color, 1.18f);
    face.to = shade(l.color, 0.9f);
    face.direction = engine::GradientDirection::Down;
    push(face);
    Layer ring = face;
    ring.shape = Shape::Ring;
    ring.gradient = false;
    ring.color = shade(l.color, 0.78f);
    const float in2 = minSide * 0.12f;
    ring.x += in2, ring.y += in2, ring.w -= 2 * in2, ring.h -= 2 * in2;
    ring.thickness = minSide * 0.05f;
    push(ring);
    Layer star = ring;
    star.shape = Shape::Star;
    star.color = shade(l.color, 1.35f);
    const float in3 = minSide * 0.16f;
    star.x += in3, star.y += in3, star.w -= 2 * in3, star.h -= 2 * in3;
    star.inner = 0.5f;
    push(star);
    return;
  }
  if (shape == SpriteShape::Chest) {
    // A wooden box with a lighter lid, gold bands and a lock.
    const Color gold{1.f, 0.82f, 0.4f, l.color.a};
    // Position and size are fractions of the chest's box, measured from its lower left corner. The
    // shadow is switched off here and given back to the body alone, so the upper parts cast none
    // on the chest itself.
    auto part = [&](Shape s, float fx, float fy, float fw, float fh, Color c, float radiusFrac) {
      Layer p = l;
      p.shape = s;
      p.x = l.x + fx * l.w, p.y = l.y + fy * l.h, p.w = fw * l.w, p.h = fh * l.h;
      p.color = c;
      p.radius = radiusFrac * std::min(l.w, l.h);
      p.gradient = false;
      p.shadow = false;
      return p;
    };
    Layer body = part(Shape::RoundRect, 0.02f, 0.02f, 0.96f, 0.6f, l.color, 0.08f);
    body.shadow = l.shadow;
    body.gradient = true;
    body.to = shade(l.color, 0.7f);
    push(body);
    Layer lid = part(Shape::RoundRect, 0.02f, 0.56f, 0.96f, 0.4f, shade(l.color, 1.15f), 0.14f);
    lid.gradient = true;
    lid.to = l.color;
    push(lid);
    // The body ends at 0.62 of the height and the lid begins at 0.56; this dark strip from 0.55 to
    // 0.60 is painted over the overlap as the seam. The order of the pushes is the order of
    // painting.
    push(part(Shape::Rect, 0.02f, 0.55f, 0.96f, 0.05f, shade(l.color, 0.55f), 0));
    push(part(Shape::Rect, 0.16f, 0.02f, 0.09f, 0.94f, gold, 0));
    push(part(Shape::Rect, 0.75f, 0.02f, 0.09f, 0.94f, gold, 0));
    push(part(Shape::RoundRect, 0.41f, 0.38f, 0.18f, 0.28f, gold, 0.04f));
    push(part(Shape::Circle, 0.47f, 0.47f, 0.06f, 0.09f, shade(l.color, 0.4f), 0));
    return;
  }
  l.shape = shape;
  switch (l.shape) {
    case Shape::Ring:
      l.thickness = thicknessUnits >= 0 ? thicknessUnits * density : minSide * 0.15f;
      break;
    case Shape::Check:
      l.thickness = thicknessUnits >= 0 ? thicknessUnits * density : minSide * 0.2f;
      break;
    case Shape::Cross:
    case Shape::Arrow:
      // A fraction of the half-size: 0.3 makes arms 30 % as wide as the sprite.
      l.thickness = thicknessUnits >= 0 ? std::clamp(thicknessUnits * density / (minSide / 2), 0.05f, 1.f) : 0.32f;
      break;
    default:
      break;
  }
  push(std::move(l));
}

// Half covered on the edge itself, fading over a band `softness` wide: with a softness of 2, a
// distance of 1 outside gives 0 and 1 inside gives 1.
float coverage(float d, float softness) { return std::clamp(0.5f - d / softness, 0.f, 1.f); }

// Distances are 1-Lipschitz (the gradient is at most 1 long), so one sample
// at a block's centre tells whether every pixel of the block lies further
// than `outside` beyond the edge or further than `inside` within it. Whole
// blocks are then filled or skipped, and only blocks along an edge are
// sampled pixel by pixel.
constexpr int kBlock = 8;
enum class Reach { Outside, Inside, Edge };

template <class Dist>
Reach classify(const Dist& dist, int bx, int by, int bw, int bh, float outside, float inside) {
  const float cx = static_cast<float>(bx) + static_cast<float>(bw) / 2,
              cy = static_cast<float>(by) + static_cast<float>(bh) / 2;
  // From the block's centre to its farthest pixel centre.
  const float radius = 0.5f * std::sqrt(static_cast<float>((bw - 1) * (bw - 1) + (bh - 1) * (bh - 1)));
  const float d = dist(cx, cy);
  // For a full block the radius is about 4.95, so with an outside margin of 0.5 it is skipped once
  // its centre lies more than about 5.45 pixels from the shape.
  if (d > radius + outside) return Reach::Outside;
  if (d < -(radius + inside)) return Reach::Inside;
  return Reach::Edge;
}

template <class Visit>
void forEachBlock(int x0, int y0, int x1, int y1, const Visit& visit) {
  // Blocks at the far ends are cut to what is left: a span of 20 pixels is visited as 8, 8 and 4.
  for (int by = y0; by < y1; by += kBlock)
    for (int bx = x0; bx < x1; bx += kBlock) visit(bx, by, std::min(kBlock, x1 - bx), std::min(kBlock, y1 - by));
}

void paintLayer(PaintBuffer& buf, const Layer& l, const TextPainter& text) {
  const float cx = l.x + l.w / 2, cy = l.y + l.h / 2;
  if (l.shape == Shape::Text) {
    if (text && !l.text.empty()) text(buf, {l.text, l.bold, cx, cy, l.h, l.color});
    return;
  }
  // Turns the pixel back by the layer's rotation, so the distance functions can work with an
  // upright shape centred on the origin.
  const float cr = std::cos(-l.rotation), sr = std::sin(-l.rotation);
  auto local = [&](float px, float py) {
    const float dx = px - cx, dy = py - cy;
    return Vec2{dx * cr - dy * sr, dx * sr + dy * cr};
  };
  // Only the pixels the layer (and its shadow) can reach are visited.
  const float reach =
      std::max(l.w, l.h) * (l.rotation != 0 ? 0.75f : 0.5f) + 2 +
      (l.shadow ? l.shadowBlur + std::max(std::fabs(l.shadowOffset.x), std::fabs(l.shadowOffset.y)) : 0);
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach))),
            x1 = std::min(buf.width(), static_cast<int>(std::ceil(cx + reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach))),
            y1 = std::min(buf.height(), static_cast<int>(std::ceil(cy + reach)));
  if (l.shadow) {
    // Moving the sample point against the offset is the same as moving the shape along it.
    auto shadowDistance = [&](float px, float py) {
      return distanceTo(l, local(px - l.shadowOffset.x, py - l.shadowOffset.y));
    };
    forEachBlock(x0, y0, x1, y1, [&](int bx, int by, int bw, int bh) {
      const Reach at = classify(shadowDistance, bx, by, bw, bh, l.shadowBlur / 2, l.shadowBlur / 2);
      if (at == Reach::Outside) return;
      for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) {
          float c = 1;
          if (at == Reach::Edge) {
            c = coverage(shadowDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), l.shadowBlur);
            if (c <= 0) continue;
          }
          // Smoothstep eases both ends of the blur: a coverage of 0.25 becomes about 0.16, and 0.5
          // stays 0.5.
          buf.blend(x, y, l.shadowColor, c * c * (3 - 2 * c));
        }
    });
  }
  auto fillDistance = [&](float px, float py) { return distanceTo(l, local(px, py)); };
  // The linear directions follow the unrotated box, so they stay upright when the shape turns; the
  // radial one is measured from the centre. The floors of 1 keep a layer without size from
  // dividing by zero.
  auto colourAt = [&](float px, float py) {
    if (!l.gradient) return l.color;
    float t = 0;
    switch (l.direction) {
      case engine::GradientDirection::Down:
        t = (l.y + l.h - py) / std::max(l.h, 1.f);
        break;
      case engine::GradientDirection::Up:
        t = (py - l.y) / std::max(l.h, 1.f);
        break;
      case engine::GradientDirection::Right:
        t = (px - l.x) / std::max(l.w, 1.f);
        break;
      case engine::GradientDirection::Left:
        t = (l.x + l.w - px) / std::max(l.w, 1.f);
        break;
      case engine::GradientDirection::Radial:
        t = length(local(px, py)) / std::max(std::min(l.w, l.h) / 2, 1.f);
        break;
    }
    return Color::lerp(l.color, l.to, t);
  };
  const bool outlined = l.outline && l.outlineWidth > 0;
  // Inside blocks must also clear the outline's band to skip it.
  const float insideMargin = l.softness / 2 + (outlined ? l.outlineWidth + l.softness : 0);
  forEachBlock(x0, y0, x1, y1, [&](int bx, int by, int bw, int bh) {
    const Reach at = classify(fillDistance, bx, by, bw, bh, l.softness / 2, insideMargin);
    if (at == Reach::Outside) return;
    for (int y = by; y < by + bh; ++y)
      for (int x = bx; x < bx + bw; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        if (at == Reach::Inside) {
          buf.blend(x, y, colourAt(px, py), 1);
          continue;
        }
        const float d = fillDistance(px, py);
        const float c = coverage(d, l.softness);
        if (c <= 0) continue;
        buf.blend(x, y, colourAt(px, py), c);
        if (outlined) {
          // The outline lies within the shape's edge. With a width of 3 and a softness of 1 it is
          // half there at distance 0, full at -1, half again at -3 and gone at -4. The factor c
          // gives its outer side the same soft edge as the fill.
          const float band = c * std::clamp(0.5f + (d + l.outlineWidth) / l.softness, 0.f, 1.f);
          if (band > 0) buf.blend(x, y, l.outlineColor, band);
        }
      }
  });
}

}  // namespace

// Positions off the buffer are ignored. Red at half coverage over an all-zero pixel stores 0.5, 0,
// 0, 0.5, which toImage turns into 255, 0, 0, 128.
void PaintBuffer::blend(int x, int y, const Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(c.a * coverage, 0.f, 1.f);
  if (a <= 0) return;
  float* p = &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

PixelImage PaintBuffer::toImage() const {
  PixelImage im;
  im.width = width_;
  im.height = height_;
  im.channels = 4;
  im.pixels.resize(static_cast<std::size_t>(width_ * height_) * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float* p =
          &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
      std::uint8_t* o = im.at(x, height_ - 1 - y);
      const float a = p[3];
      // Fully transparent pixels keep the colour of the shape so linear
      // filtering at edges does not darken them.
      const float inv = a > 1e-4f ? 1.f / a : 0.f;
      o[0] = byte(p[0] * inv);
      o[1] = byte(p[1] * inv);
      o[2] = byte(p[2] * inv);
      o[3] = byte(a);
    }
  return im;
}

// True when the sprite is one flat rectangle over its whole area, so that stretching it changes
// nothing. Coin and chest fail the count of one, since they expand into several primitives.
bool isUniform(const engine::SpriteDef& def) {
  if (def.layers || def.border) return false;
  const float w = std::max(def.size.x, 1.f), h = std::max(def.size.y, 1.f);
  std::vector<Layer> layers;
  readLayer(def, 1, w, h, layers);
  if (layers.size() != 1) return false;
  const Layer& l = layers.front();
  // A softer edge than the default would show as a fade once stretched.
  const bool plain =
      l.shape == Shape::Rect && l.rotation == 0 && !l.gradient && !l.outline && !l.shadow && l.softness <= 1;
  return plain && l.x <= 0 && l.y <= 0 && l.x + l.w >= w && l.y + l.h >= h;
}

// The borders in sprite units, in the order left, bottom, right, top, so even entries are limited
// by half the width and odd ones by half the height. Opposite borders therefore never overlap.
void spriteInsets(const engine::SpriteDef& def, float out[4]) {
  const float w = std::max(def.size.x, 1.f), h = std::max(def.size.y, 1.f);
  float border[4] = {0, 0, 0, 0};
  if (def.border) {
    border[0] = def.border->left, border[1] = def.border->bottom;
    border[2] = def.border->right, border[3] = def.border->top;
  } else if (def.shape == Shape::RoundRect) {
    const float rad = def.radius.value_or(0.2f * std::min(w, h));
    // The 2 extra units keep the corner's soft edge within the border. A 100 by 60 sprite without
    // a radius gets 0.2 * 60 + 2 = 14.
    border[0] = border[1] = border[2] = border[3] = std::min(rad + 2, std::min(w, h) / 2);
  }
  for (int i = 0; i < 4; ++i) out[i] = std::clamp(border[i], 0.f, (i % 2 == 0 ? w : h) / 2);
}

SpriteRaster rasterizeSprite(const engine::SpriteDef& def, float density, const TextPainter& text) {
  SpriteRaster out;
  const float w = std::max(def.size.x, 1.f), h = std::max(def.size.y, 1.f);
  density = std::clamp(density, 0.05f, 8.f);
  // The side limit comes after the clamp and so wins over it: a 1000 by 500 sprite asked for at
  // density 4 drops to 2.048 and becomes 2048 by 1024 pixels.
  density = std::min(density, static_cast<float>(kMaxPixels) / std::max(w, h));
  const int pw = std::max(1, static_cast<int>(std::lround(w * density)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * density)));
  // The density actually used, so layers line up with the rounded pixel size.
  const float dx = static_cast<float>(pw) / w;

  std::vector<Layer> layers;
  // The sprite's own shape is read first, so its extra layers are painted over it.
  if (def.drawsItself()) readLayer(def, dx, w, h, layers);
  if (def.layers)
    for (const engine::SpriteLayerDef& layer : *def.layers) readLayer(layer, dx, w, h, layers);

  spriteInsets(def, out.border);

  PaintBuffer buf(pw, ph);
  for (const Layer& l : layers) paintLayer(buf, l, text);
  out.image = buf.toImage();
  return out;
}

}  // namespace platform
