/*
 * Walks the active interface tree in drawing order and turns the frame's pointer state into hover,
 * press, drag and click calls. forEachUiElement sorts the root canvases and visits parents before
 * children; raycast keeps the last element that contains the point, so the topmost one wins.
 * update runs hover, press, drag and release in that order, with press storing the targets that
 * release consumes. Targets remembered between frames are held as Refs, because a handler may
 * destroy them. elementToCanvas supplies the mapping that both hit tests and slider drags invert.
 */
#include "engine/ui_events.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/world.h"

namespace engine {
namespace {

// PointerHandler is not a Component, so the cast crosses to another base of the same object. The
// returned pointers are valid only as long as those components live.
std::vector<PointerHandler*> handlersOn(SceneObject& o) {
  std::vector<PointerHandler*> out;
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
  return out;
}

// The hit object and its ancestors that carry pointer handlers, nearest first.
std::vector<Ref<SceneObject>> handlerChain(SceneObject* hit) {
  // Objects without an active handler are skipped, and a null hit gives an empty chain.
  std::vector<Ref<SceneObject>> chain;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (!handlersOn(t->object()).empty()) chain.emplace_back(&t->object());
  return chain;
}

bool contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* o) {
  return std::any_of(chain.begin(), chain.end(), [&](const Ref<SceneObject>& r) { return r.get() == o; });
}

// A null `o` gives false, which is how a release over nothing clicks nothing.
bool isAncestorOrSelf(const SceneObject* ancestor, SceneObject* o) {
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->object() == ancestor) return true;
  return false;
}

void visitTree(SceneObject& o, UiElement parent, const std::function<void(const UiElement&)>& visit) {
  // An inactive object drops its whole subtree from the walk.
  if (!o.activeInHierarchy()) return;
  UiElement e = parent;
  e.object = &o;
  e.rect = o.getComponent<RectTransform>();
  if (const auto* g = o.getComponent<CanvasGroup>(); g && g->isEnabled()) {
    // `parent` came by value, so a group affects this element and its descendants but not its
    // siblings. Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
    e.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    e.interactable = e.interactable && g->interactable;
  }
  visit(e);
  UiElement child = e;
  child.depth = e.depth + 1;
  // Copy: a visitor (the renderer syncing a slider) never reparents, but a
  // pointer handler may; the walk must not run over a changing list.
  const std::vector<Transform*> kids = o.transform().children();
  for (Transform* k : kids) visitTree(k->object(), child, visit);
}

}  // namespace

// The right operand is applied first, then this one.
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

bool Affine2::inverse(Affine2& out) const {
  const float det = a * d - b * c;
  // A nearly flattened element has no usable inverse; scaling both axes by 0.0005 gives a
  // determinant of 0.00000025 and fails. `out` is left untouched, so callers must check the
  // result.
  if (std::fabs(det) < 1e-6f) return false;
  const float k = 1.f / det;
  out = {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
  return true;
}

Affine2 elementToCanvas(const RectTransform& rect) {
  const SceneObject& o = rect.object();
  Affine2 parent;
  // A canvas is the root of its own space; its transform is not applied.
  if (!o.getComponent<Canvas>())
    if (const Transform* p = o.transform().parent())
      if (const auto* pr = p->object().getComponent<RectTransform>()) parent = elementToCanvas(*pr);
  if (o.getComponent<Canvas>()) return parent;
  const Quat q = o.transform().localRotation();
  const Vec3 s = o.transform().localScale();
  // The rotated element seen straight on: the images of its x and y axes on the canvas plane.
  const Vec3 ex = q.rotate({s.x, 0, 0}), ey = q.rotate({0, s.y, 0});
  // canvasRect already holds the position inside the parents but ignores rotation and scale, so
  // those are all that remains to be applied, level by level.
  const RectTransform::Rect r = rect.canvasRect();
  const float px = r.x + r.width * rect.pivot.x, py = r.y + r.height * rect.pivot.y;
  const Affine2 basis{ex.x, ex.y, ey.x, ey.y, 0, 0};
  // Read from right to left: move the pivot to the origin, rotate and scale, move it back, then
  // apply the parents. With the pivot at 270 and scale 2, x 280 becomes 10, then 20, then 290.
  return parent * Affine2::translation(px, py) * basis * Affine2::translation(-px, -py);
}

void forEachUiElement(const World& world, const std::function<void(const UiElement&)>& visit) {
  struct Root {
    SceneObject* object;
    int order;
  };
  std::vector<Root> roots;
  world.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return true;
    const Canvas* c = o.getComponent<Canvas>();
    if (!c || !c->isEnabled()) return true;
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
      if (p->object().getComponent<Canvas>()) return true;  // nested: drawn with its root
    roots.push_back({&o, c->sortingOrder});
    return true;
  });
  // Canvases with equal sortingOrder keep the order in which the world listed them.
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
  for (const Root& r : roots) {
    UiElement base;
    // Groups above the canvas still fade and block it.
    for (const Transform* p = r.object->transform().parent(); p; p = p->parent())
      if (const auto* g = p->object().getComponent<CanvasGroup>(); g && g->isEnabled()) {
        // This loop starts above the canvas because visitTree applies the canvas's own group;
        // starting at the canvas would count it twice.
        base.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        base.blocksRaycasts = base.blocksRaycasts && g->blocksRaycasts;
        base.interactable = base.interactable && g->interactable;
      }
    visitTree(*r.object, base, visit);
  }
}

void syncSliderVisual(Slider& slider) {
  // The limits can change after the value was set: a value of 8 with the range cut to 0 to 4
  // normalizes to 2 and is drawn as full.
  const float t = std::clamp(slider.normalizedValue(), 0.f, 1.f);
  if (RectTransform* fill = slider.fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = slider.handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

UiEvents& UiEvents::of(Engine& engine) {
  if (auto* s = engine.system<UiEvents>()) return *s;
  return static_cast<UiEvents&>(engine.addSystem(std::make_unique<UiEvents>(engine)));
}

SceneObject* UiEvents::raycast(const Vec2& point) const {
  SceneObject* top = nullptr;
  forEachUiElement(engine_.world(), [&](const UiElement& e) {
    if (!e.rect || !e.blocksRaycasts) return;
    const Graphic* g = e.object->getComponent<Graphic>();
    // An element that fails this test is transparent to the pointer, so something beneath it can
    // still be hit.
    if (!g || !g->isEnabled() || !g->raycastTarget) return;
    Affine2 inv;
    // The point is carried back into the unrotated, unscaled space in which canvasRect is
    // expressed.
    if (!elementToCanvas(*e.rect).inverse(inv)) return;
    if (e.rect->canvasRect().contains(inv.apply(point))) top = e.object;
  });
  return top;
}

void UiEvents::hover(SceneObject* target) {
  std::vector<Ref<SceneObject>> chain = handlerChain(target);
  // The loops below run on local copies and the members are updated first, so a handler that
  // changes the hover state does not disturb them. Exits come before enters, and an object in both
  // chains gets neither: moving between two children of a button leaves the button hovered.
  const std::vector<Ref<SceneObject>> old = hoverChain_;
  hovered_.reset(target);
  hoverChain_ = chain;
  for (const Ref<SceneObject>& o : old)
    if (o && !contains(chain, o.get()))
      for (PointerHandler* h : handlersOn(*o)) h->pointerExited();
  for (const Ref<SceneObject>& o : chain)
    if (o && !contains(old, o.get()))
      for (PointerHandler* h : handlersOn(*o)) h->pointerEntered();
}

void UiEvents::press(SceneObject* hit) {
  pressing_ = true;
  pressedSelectable_.reset();
  pressedClickObject_.reset();
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (auto* s = t->object().getComponent<Selectable>(); s && s->isEnabled()) {
      // The nearest selectable takes the press even when it is not
      // interactable: a disabled button swallows the tap.
      if (s->IsInteractable()) pressedSelectable_.reset(s);
      break;
    }
  }
  // Found separately from the selectable, so one tap can both work a button and reach a pointer
  // handler on another object.
  const std::vector<Ref<SceneObject>> chain = handlerChain(hit);
  if (!chain.empty()) pressedClickObject_ = chain.front();
  pressedOver_ = pressedSelectable_.get() != nullptr;
}

void UiEvents::drag(const Vec2& point) {
  auto* slider = dynamic_cast<Slider*>(pressedSelectable_.get());
  // Checked again on each drag, since the slider may have been blocked after the press.
  if (!slider || !slider->IsInteractable()) return;
  const auto* rt = slider->getComponent<RectTransform>();
  Affine2 inv;
  if (!rt || !elementToCanvas(*rt).inverse(inv)) return;
  const RectTransform::Rect r = rt->canvasRect();
  const Vec2 local = inv.apply(point);
  // With the left edge at 100 and width 200, a local x of 150 gives 0.25, or 2.5 on a range of 0
  // to 10. Beyond either end the value stays at the limit.
  const float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.f, 1.f) : 0.f;
  slider->setValue(slider->minValue + (slider->maxValue - slider->minValue) * t);
  // setValue runs listeners that may destroy the slider, so the Ref is compared before it is used
  // again.
  if (pressedSelectable_.get() == slider) syncSliderVisual(*slider);
}

void UiEvents::release(SceneObject* hit) {
  // The targets are copied and the members cleared before any callback, so handlers already see
  // the press as over.
  const Ref<Selectable> selectable = pressedSelectable_;
  const Ref<SceneObject> clickObject = pressedClickObject_;
  pressing_ = false;
  pressedOver_ = false;
  pressedSelectable_.reset();
  pressedClickObject_.reset();
  // A click needs the release over what was pressed. Each call below may
  // destroy what comes after it, so every target is looked at through its Ref.
  const bool overClickObject = clickObject && isAncestorOrSelf(clickObject.get(), hit);
  if (Selectable* s = selectable.get(); s && isAncestorOrSelf(&s->object(), hit)) {
    if (auto* b = dynamic_cast<Button*>(s))
      b->click();
    else if (auto* t = dynamic_cast<Toggle*>(s))
      t->click();
  }
  // The hit test was settled before the button or toggle ran, because `hit` is a plain pointer
  // that their actions could leave dangling. Only the Ref is tested again here.
  if (!overClickObject || !clickObject) return;
  const std::vector<PointerHandler*> handlers = handlersOn(*clickObject);
  for (PointerHandler* h : handlers) {
    // If one handler destroys the object, the remaining pointers in the list are not used.
    if (!clickObject) break;
    h->pointerClicked();
  }
}

void UiEvents::update() {
  const InputState& in = engine_.input();
  if (!in.pointerInside) {
    if (wasInside_) {
      hoverNone();
      if (pressing_ && in.pointerReleasedThisFrame) release(nullptr);
    }
    wasInside_ = false;
    return;
  }
  wasInside_ = true;
  SceneObject* hit = raycast(in.pointerPosition);
  // Comparing the chain length as well refreshes the hover when a handler is enabled or disabled
  // under a resting pointer.
  if (hit != hovered_.get() || (hit && handlerChain(hit).size() != hoverChain_.size())) hover(hit);
  if (in.pointerPressedThisFrame) press(hit);
  if (pressing_) {
    // Also runs in the frame of the press, so a slider jumps to the pressed point even if the
    // pointer is released in that same frame.
    if (in.pointerHeld || in.pointerPressedThisFrame) drag(in.pointerPosition);
    if (Selectable* s = pressedSelectable_.get()) pressedOver_ = isAncestorOrSelf(&s->object(), hit);
  }
  // Cast anew, because the hover, press and drag steps may have run handlers that moved or
  // destroyed what `hit` points to.
  if (in.pointerReleasedThisFrame && pressing_) release(raycast(in.pointerPosition));
}

}  // namespace engine
