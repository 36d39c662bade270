#pragma once
// Interface widgets. A Canvas marks the root of an interface tree laid out in
// a 540 x 960 reference space (portrait phone); RectTransforms place
// elements relative to their parent's rectangle; the desktop renderer draws
// them over the world in hierarchy order.
#include <string>

#include "engine/component.h"
#include "engine/events.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class Sprite;

// Anchors and pivot in parent-relative fractions; `size` is added to the
// anchored span (so with equal anchors it is the element's size), and the
// object's local position offsets the pivot from its anchor point.
class RectTransform : public Component {
  SB_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};

  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left origin, interface units
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  };
  // This element's rectangle in canvas space (ignores rotation and scale).
  Rect canvasRect() const;
  float width() const { return canvasRect().width; }
  float height() const { return canvasRect().height; }
};

class Canvas : public Component {
  SB_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceWidth = 540;
  static constexpr float kReferenceHeight = 960;
  int sortingOrder = 0;
  // Not authored: the canvas's height in interface units. Headless keeps
  // 960; a window or page as tall as a 9:20 phone sets up to 1200 each frame.
  float height = kReferenceHeight;
};

// Colour shared by images and labels.
class Graphic : public Component {
  SB_COMPONENT(Graphic)
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  SB_COMPONENT(Image)
 public:
  const Sprite* sprite = nullptr;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to [0, 1]
  // Resizes the element to its sprite's native size.
  void SetNativeSize();

 private:
  float fillAmount_ = 1;
};

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Label : public Graphic {
  SB_COMPONENT(Label)
 public:
  std::string text;
  float fontSize = 32;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
};

class CanvasGroup : public Component {
  SB_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Receives pointer events when the pointer acts on its object's rectangle.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void pointerClicked() {}
  virtual void pointerEntered() {}
  virtual void pointerExited() {}
};

class Selectable : public Component {
  SB_COMPONENT(Selectable)
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;
  // Interactable and not blocked by a non-interactable canvas group above it.
  bool IsInteractable() const;
};

class Button : public Selectable {
  SB_COMPONENT(Button)
 public:
  EventList onClick;
  // A player's tap: fires onClick when active in the scene and interactable.
  bool click();
};

class Toggle : public Selectable {
  SB_COMPONENT(Toggle)
 public:
  Ref<Graphic> graphic;  // shown while on
  EventList onValueChanged;  // argument: the new value
  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // raises onValueChanged when the value changes
  bool click();           // a tap flips it

 protected:
  void enabled() override;

 private:
  bool isOn_ = true;
};

class Slider : public Selectable {
  SB_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EventList onValueChanged;  // argument: the new value
  float value() const { return value_; }
  void setValue(float v);  // clamped (and rounded when wholeNumbers); raises onValueChanged on change
  float normalizedValue() const;

 private:
  float value_ = 0;
};

template <>
struct EnumNames<ImageType> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};
template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};
};

}  // namespace engine
