#pragma once
// The interface event system: finds the top-most raycast target under the
// primary pointer, presses and releases buttons, flips toggles, drags
// sliders and sends pointer enter / exit / click to PointerHandlers. It runs
// right after input sampling (frame step 1), only while the pointer position
// is known (InputState::pointerInside), so scripted runs that never place
// the pointer see no interface events. The game still reads the pointer
// itself: a tap on a button also counts as a touch.
//
// Also here, because hit-testing and drawing must agree: where an element
// shows on the canvas once the rotations and scales of it and its parents are
// applied, and the order in which elements are drawn.
#include <functional>
#include <vector>

#include "engine/frame_system.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace engine {

class Engine;
class World;

// p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  // False when the element is seen edge-on (nothing to hit).
  bool inverse(Affine2& out) const;
  static Affine2 translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

// Maps a point of the element's layout rectangle (RectTransform::canvasRect)
// to where it shows on the canvas. A turn about the vertical axis narrows the
// element by the cosine of the angle and mirrors it past 90 degrees, so a
// card turning over reads from both sides.
Affine2 elementToCanvas(const RectTransform& rect);

// One element met while walking the interface in drawing order.
struct UiElement {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;  // may be null (a bare grouping object)
  float alpha = 1;                // product of the CanvasGroups above and on it
  bool blocksRaycasts = true;     // every CanvasGroup above allows hits
  bool interactable = true;       // every CanvasGroup above allows interaction
  int depth = 0;                  // 0 for a root canvas
};

// Root canvases (active, enabled Canvas with no Canvas above) by sortingOrder,
// ties in hierarchy order; inside each, depth-first in hierarchy order,
// skipping inactive objects. Later elements are drawn over earlier ones.
void forEachUiElement(const World& world, const std::function<void(const UiElement&)>& visit);

// Moves a slider's fill and handle rectangles to show its value.
void syncSliderVisual(Slider& slider);

class UiEvents : public FrameSystem {
 public:
  explicit UiEvents(Engine& engine) : engine_(engine) {}
  // The engine's one event system, made on first use.
  static UiEvents& of(Engine& engine);

  // Frame step 1, after the input sample.
  void update();

  // The top-most raycast target under a canvas point, or null.
  SceneObject* raycast(const Vec2& canvasPoint) const;
  // Hovering set from outside (the driver): enter/exit as if the pointer moved there.
  void hover(SceneObject* target);
  void hoverNone() { hover(nullptr); }
  SceneObject* hovered() const { return hovered_.get(); }
  // The selectable held down by the pointer, shown pressed while the pointer is over it.
  Selectable* pressed() const { return pressedSelectable_.get(); }
  bool showsPressed(const Selectable& s) const { return pressedSelectable_.get() == &s && pressedOver_; }

 private:
  void press(SceneObject* hit);
  void release(SceneObject* hit);
  void drag(const Vec2& canvasPoint);

  Engine& engine_;
  Ref<SceneObject> hovered_;
  std::vector<Ref<SceneObject>> hoverChain_;  // hit object and its ancestors with handlers
  Ref<Selectable> pressedSelectable_;
  Ref<SceneObject> pressedClickObject_;  // nearest object with PointerHandlers at the press
  bool pressing_ = false;
  bool pressedOver_ = false;
  bool wasInside_ = false;
};

}  // namespace engine
