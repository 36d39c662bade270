/*
 * Walks the world's UI elements in the order the engine gives them and turns each visible image or
 * label into a UiCommand. One matrix per element carries its own coordinates through the canvas to
 * output pixels, with the press squash slipped in between for a held button. Images become
 * triangles here: imageGeometry picks the shape and Mesh2d transforms and stores the vertices.
 * Labels are passed on with their rectangle, matrix and colour, since their size depends on fonts.
 * Commands keep plain pointers to sprites and labels, so they must be used while those still
 * exist.
 */
#include "platform/sdl/ui_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets.h"
#include "engine/world.h"

namespace platform {
namespace {

using engine::Affine2;
using engine::Color;
using engine::Vec2;
using Rect = engine::RectTransform::Rect;

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A point of the picture: where it goes (canvas units) and where it samples (u right, v up).
struct UiPoint {
  Vec2 at;
  Vec2 uv;
};

// Writes into the command it was given by reference, so that command must stay in place until the
// last shape has been added.
class Mesh2d {
 public:
  Mesh2d(const Affine2& toOutput, const Color& color, UiCommand& cmd) : m_(toOutput), color_(color), cmd_(cmd) {}
  void triangle(const UiPoint& a, const UiPoint& b, const UiPoint& c) {
    for (const UiPoint* p : {&a, &b, &c}) {
      const Vec2 o = m_.apply(p->at);
      // v runs upwards in this file but downwards in the vertices, so v = 0 (the bottom) is stored
      // as 1.
      cmd_.vertices.push_back({o.x, o.y, color_, p->uv.x, 1.f - p->uv.y});
    }
  }
  void rect(const Rect& r, float u0, float v0, float u1, float v1) {
    // An empty rectangle adds nothing, which lets callers pass a zero fill or a collapsed
    // nine-slice cell unchecked.
    if (r.width <= 0 || r.height <= 0) return;
    const UiPoint a{{r.x, r.y}, {u0, v0}}, b{{r.x + r.width, r.y}, {u1, v0}};
    const UiPoint c{{r.x + r.width, r.y + r.height}, {u1, v1}}, d{{r.x, r.y + r.height}, {u0, v1}};
    triangle(a, b, c);
    triangle(a, c, d);
  }

 private:
  Affine2 m_;
  Color color_;
  UiCommand& cmd_;
};

// The part of the rectangle swept clockwise from the origin side, as a fan.
void radialFill(Mesh2d& mesh, const Rect& r, float amount, int origin) {
  if (amount <= 0) return;
  static constexpr float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sweep = amount * 360.f;
  // Scales the direction until its larger component is 0.5, which lands on the border of the unit
  // square. At 45 degrees cos and sin are both 0.707, so k is 0.707 and the point is the corner
  // (1, 1). Stretching to the rectangle comes afterwards, so angles are those of the square.
  auto onEdge = [&](float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.f;
    const float cx = std::cos(a), sy = std::sin(a);
    const float k = 0.5f / std::max(std::fabs(cx), std::fabs(sy));
    const Vec2 uv{0.5f + cx * k, 0.5f + sy * k};
    return UiPoint{{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv};
  };
  std::vector<float> angles{start};
  // Clockwise is decreasing angle with y up; the rectangle's corners must be kept.
  for (float corner = 405; corner > -700; corner -= 90) {
    // Degrees clockwise from the start. From the top (90) with half filled, the corners at 45 and
    // -45 give 45 and 135, both under the sweep of 180, so the fan runs 90, 45, -45, -90: the
    // right half.
    const float rel = start - corner;
    if (rel > 0 && rel < sweep) angles.push_back(corner);
  }
  std::sort(angles.begin() + 1, angles.end(), std::greater<float>());
  angles.push_back(start - sweep);
  const UiPoint centre{{r.x + r.width / 2, r.y + r.height / 2}, {0.5f, 0.5f}};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) mesh.triangle(centre, onEdge(angles[i]), onEdge(angles[i + 1]));
}

// Cuts the rectangle into three by three cells: corners keep their proportions, edges stretch one
// way and the middle both ways. `native` is a divisor, so both its sides must be above zero.
void slicedImage(Mesh2d& mesh, const Rect& r, const float border[4], Vec2 native) {
  float l = border[0], b = border[1], rr = border[2], t = border[3];
  // Too small for its corners: shrink them together so they still meet.
  const float sx = (l + rr) > r.width && (l + rr) > 0 ? r.width / (l + rr) : 1.f;
  const float sy = (b + t) > r.height && (b + t) > 0 ? r.height / (b + t) : 1.f;
  // One factor for both axes keeps the corners in shape. Borders of 20 and 20 in a width of 30
  // give 0.75, so each side takes 15 and the middle column vanishes. The texture cuts below stay
  // unscaled, so whole corners are still shown.
  const float k = std::min(sx, sy);
  const float xs[4] = {r.x, r.x + l * k, r.x + r.width - rr * k, r.x + r.width};
  const float ys[4] = {r.y, r.y + b * k, r.y + r.height - t * k, r.y + r.height};
  const float us[4] = {0, l / native.x, 1 - rr / native.x, 1};
  const float vs[4] = {0, b / native.y, 1 - t / native.y, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.rect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1], vs[j + 1]);
}

void imageGeometry(const engine::Image& img, const Rect& layout, const UiView::BorderOf& borderOf, Mesh2d& mesh) {
  Rect r = layout;
  const engine::Sprite* sprite = img.sprite;
  if (img.preserveAspect && sprite) {
    const Vec2 n = sprite->nativeSize();
    if (n.x > 0 && n.y > 0 && r.width > 0 && r.height > 0) {
      // The largest size that fits, centred: a 100 by 50 sprite in a 200 by 200 box gets k = 2,
      // becoming 200 by 100 with 50 free above and below.
      const float k = std::min(r.width / n.x, r.height / n.y);
      const float w = n.x * k, h = n.y * k;
      r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    }
  }
  const float f = img.fillAmount();
  switch (img.imageType) {
    case engine::ImageType::Filled:
      switch (img.fillMethod) {
        case engine::FillMethod::Horizontal:
          // Rectangle and texture range are cut by the same fraction, so the picture is uncovered,
          // not squeezed. Filled to 0.25 from the right, it covers the last quarter and samples u
          // from 0.75 to 1.
          if (img.fillOrigin == 1)
            mesh.rect({r.x + r.width * (1 - f), r.y, r.width * f, r.height}, 1 - f, 0, 1, 1);
          else
            mesh.rect({r.x, r.y, r.width * f, r.height}, 0, 0, f, 1);
          break;
        case engine::FillMethod::Vertical:
          if (img.fillOrigin == 1)
            mesh.rect({r.x, r.y + r.height * (1 - f), r.width, r.height * f}, 0, 1 - f, 1, 1);
          else
            mesh.rect({r.x, r.y, r.width, r.height * f}, 0, 0, 1, f);
          break;
        case engine::FillMethod::Radial360: radialFill(mesh, r, f, img.fillOrigin); break;
      }
      break;
    case engine::ImageType::Sliced:
      if (sprite && borderOf) {
        float border[4] = {0, 0, 0, 0};
        borderOf(*sprite, border);
        const Vec2 n = sprite->nativeSize();
        if (n.x > 0 && n.y > 0) {
          slicedImage(mesh, r, border, n);
          break;
        }
      }
      // Reached when there is no sprite, no border lookup or no usable native size: the picture is
      // simply stretched.
      mesh.rect(r, 0, 0, 1, 1);
      break;
    case engine::ImageType::Simple: mesh.rect(r, 0, 0, 1, 1); break;
  }
}

// The tint a selectable lays on the graphic it drives (or on its own object's).
Color selectableTint(const engine::Graphic& g, const engine::UiEvents* events) {
  // The first enabled selectable that applies decides. One without a target tints the graphics on
  // its own object, and being non-interactable takes precedence over being pressed.
  for (const auto* s : g.object().getComponents<engine::Selectable>()) {
    const engine::Graphic* target = s->targetGraphic.get();
    if (target && target != &g) continue;
    if (!s->isEnabled()) continue;
    if (!s->IsInteractable()) return s->disabledColor;
    if (events && events->showsPressed(*s)) return s->pressedColor;
    return s->normalColor;
  }
  return {1, 1, 1, 1};
}

// The search starts at the object itself, so a held button counts as inside itself and shrinks
// with its contents.
bool isInside(const engine::SceneObject* ancestor, const engine::SceneObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent())
    if (&t->object() == ancestor) return true;
  return false;
}

}  // namespace

Affine2 canvasToOutput(const Viewport& vp) {
  const float s = vp.scale();
  // Canvas y points up and output y down, hence the negative scale. With scale 2, height 960 and
  // vp.y 0, canvas y 960 maps to 0 and y 0 maps to 1920.
  return {s, 0, 0, -s, vp.x, vp.y + vp.canvasHeight * s};
}

void UiView::build(const engine::World& world, const engine::UiEvents* events, const Viewport& vp,
                   const BorderOf& borderOf, std::vector<UiCommand>& out) const {
  out.clear();
  const Affine2 toOutput = canvasToOutput(vp);
  // A held button (and what it holds) shrinks a little about its centre.
  const engine::SceneObject* squashed = nullptr;
  Affine2 squash;
  if (events)
    if (const engine::Selectable* s = events->pressed(); s && events->showsPressed(*s))
      if (const auto* rt = s->getComponent<engine::RectTransform>()) {
        const Rect r = rt->canvasRect();
        const Vec2 c = engine::elementToCanvas(*rt).apply({r.x + r.width / 2, r.y + r.height / 2});
        const float k = 1 - kPressSquash;
        // Read right to left: move the centre to the origin, scale, move back. With the centre at
        // x = 100, an edge at 200 goes to 195.
        squash = Affine2::translation(c.x, c.y) * Affine2{k, 0, 0, k, 0, 0} * Affine2::translation(-c.x, -c.y);
        squashed = &s->object();
      }

  engine::forEachUiElement(world, [&](const engine::UiElement& e) {
    // Done before the visibility test, so sliders that are faded out are kept in step too.
    if (auto* slider = e.object->getComponent<engine::Slider>()) engine::syncSliderVisual(*slider);
    if (!e.rect || e.alpha <= 0) return;
    Affine2 m = toOutput * engine::elementToCanvas(*e.rect);
    // The squash acts in canvas space, after the element's own transform, so everything inside the
    // button shrinks towards the button's centre, not its own.
    if (squashed && isInside(squashed, *e.object)) m = toOutput * squash * engine::elementToCanvas(*e.rect);
    const Rect layout = e.rect->canvasRect();
    if (const auto* img = e.object->getComponent<engine::Image>(); img && img->isEnabled()) {
      Color c = times(img->color, selectableTint(*img, events));
      c.a *= e.alpha;
      // Alpha of 0.002 is about half a step of 255, so what is skipped would hardly show.
      if (c.a > 0.002f) {
        UiCommand cmd;
        cmd.sprite = img->sprite;
        Mesh2d mesh(m, c, cmd);
        imageGeometry(*img, layout, borderOf, mesh);
        if (!cmd.vertices.empty()) out.push_back(std::move(cmd));
      }
    }
    // Queued after the image, so text on the same object is drawn over it.
    if (const auto* label = e.object->getComponent<engine::Label>(); label && label->isEnabled() && !label->text.empty()) {
      Color c = times(label->color, selectableTint(*label, events));
      c.a *= e.alpha;
      if (c.a > 0.002f) {
        UiCommand cmd;
        cmd.kind = UiCommand::Kind::Text;
        cmd.label = label;
        cmd.rect = layout;
        cmd.toOutput = m;
        cmd.color = c;
        out.push_back(std::move(cmd));
      }
    }
  });
}

}  // namespace platform
