/*
 * Gives the interface widgets their layout rule, their reflected members and their reaction to
 * taps and value changes. Each describe names a type's members for the reflection table, with the
 * registration macro right after it. Taps on buttons and toggles pass an activity and
 * interactability check before anything fires. Toggle and Slider send value changes through one
 * setter, which raises the event only on a real change and only once the component is awake.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"

namespace engine {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("size", &RectTransform::size);
}
SB_REGISTER_COMPONENT(RectTransform)

RectTransform::Rect RectTransform::canvasRect() const {
  // A canvas starts from the full reference area even when it has a parent. Other elements recurse
  // upwards until they reach a canvas or a parent without a RectTransform.
  const Canvas* canvas = object().getComponent<Canvas>();
  Rect parent{0, 0, Canvas::kReferenceWidth, canvas ? canvas->height : Canvas::kReferenceHeight};
  const Transform* p = object().transform().parent();
  if (p && !canvas)
    if (const auto* pr = p->object().getComponent<RectTransform>()) parent = pr->canvasRect();
  // With a parent from 0 to 540, anchors 0 and 1, size.x -40, a centred pivot and no local offset,
  // the width is 500, the pivot lands at 270 and the left edge at 20.
  const float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
  const float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
  const float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
  const Vec3 local = object().transform().localPosition();
  const float px = ax0 + (ax1 - ax0) * pivot.x + local.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + local.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }
SB_REGISTER_COMPONENT(Canvas)

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
SB_REGISTER_COMPONENT(Graphic)

void Image::describe(TypeBuilder<Image>& t) {
  t.inherit<Graphic>().field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("preserveAspect", &Image::preserveAspect)
      .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
      .method("SetNativeSize", &Image::SetNativeSize);
}
SB_REGISTER_COMPONENT(Image)

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

void Image::SetNativeSize() {
  if (!sprite) return;
  if (auto* rt = getComponent<RectTransform>()) {
    const Vec2 n = sprite->nativeSize();
    // Collapsing the anchors makes their span zero, so `size` alone is the element's size. A
    // stretched element therefore ends up at its lower anchor.
    rt->anchorMax = rt->anchorMin;
    rt->size = n;
  }
}

void Label::describe(TypeBuilder<Label>& t) {
  t.inherit<Graphic>()
      .field("text", &Label::text)
      .field("fontSize", &Label::fontSize)
      .field("alignment", &Label::alignment)
      .field("bold", &Label::bold);
}
SB_REGISTER_COMPONENT(Label)

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
SB_REGISTER_COMPONENT(CanvasGroup)

void Selectable::describe(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("targetGraphic", &Selectable::targetGraphic)
      .method("IsInteractable", &Selectable::IsInteractable);
}
SB_REGISTER_COMPONENT(Selectable)

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk begins at this object, so a group on the selectable itself counts too.
  for (const Transform* t = &object().transform(); t; t = t->parent())
    if (const auto* g = t->object().getComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Button::describe(TypeBuilder<Button>& t) {
  t.inherit<Selectable>().field("onClick", &Button::onClick);
}
SB_REGISTER_COMPONENT(Button)

bool Button::click() {
  // The result tells the caller whether the tap took effect. No member is touched after the
  // invoke, which matters if an action destroys the button.
  if (!object().activeInHierarchy() || !isEnabled() || !IsInteractable()) return false;
  onClick.invoke(engine().log());
  return true;
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
  t.inherit<Selectable>().field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .property("isOn", &Toggle::isOn, &Toggle::setIsOn);
}
SB_REGISTER_COMPONENT(Toggle)

void Toggle::setIsOn(bool on) {
  // Compared before the store, while the graphic is updated even without a change, so setting the
  // same value again still corrects its visibility. Listeners already read the new state from
  // isOn.
  const bool changed = on != isOn_;
  isOn_ = on;
  if (Graphic* g = graphic.get()) g->setEnabled(on);
  // Content loading sets the value before the object exists in a frame; no event then.
  if (changed && isAwake()) onValueChanged.invoke(engine().log(), {Json(on)});
}

bool Toggle::click() {
  if (!object().activeInHierarchy() || !isEnabled() || !IsInteractable()) return false;
  setIsOn(!isOn_);
  return true;
}

// Brings the graphic into line without raising an event. This covers the default state, which
// never went through setIsOn, and a graphic assigned after the value.
void Toggle::enabled() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Slider::describe(TypeBuilder<Slider>& t) {
  // `value` is written through setValue, which clamps against the range as it stands at that
  // moment, so the limits need to be in place first.
  t.inherit<Selectable>().field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .property("value", &Slider::value, &Slider::setValue);
}
SB_REGISTER_COMPONENT(Slider)

void Slider::setValue(float v) {
  // std::clamp needs its bounds in order; min and max here allow a slider whose minValue is above
  // its maxValue.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // Keeps repeated values silent. With whole numbers, dragging from 3.2 to 3.4 gives 3 both times
  // and raises one event at most.
  if (v == value_) return;
  value_ = v;
  if (isAwake()) onValueChanged.invoke(engine().log(), {Json(v)});
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero and reports 0. A reversed range works: from 10 to 0, the
  // value 4 gives 0.6.
  return maxValue == minValue ? 0.f : (value_ - minValue) / (maxValue - minValue);
}

}  // namespace engine
