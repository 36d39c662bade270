#pragma once
// The interface pass: every canvas's images and labels in drawing order, as
// triangles in output pixels (images: sprite, tint, fill, nine-slice) and
// text requests (labels), with group alpha, button tints and the press
// squash applied. Text is measured and drawn by the SDL side.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/ui_events.h"
#include "platform/sdl/draw_list.h"

namespace engine {
class World;
}

namespace platform {

struct UiCommand {
  enum class Kind { Triangles, Text } kind = Kind::Triangles;
  // Triangles: three vertices each; `sprite` null draws plain colour.
  const engine::Sprite* sprite = nullptr;
  std::vector<DrawVertex> vertices;
  // Text: the label laid out in `rect` (canvas units) and shown through `toOutput`.
  const engine::Label* label = nullptr;
  engine::RectTransform::Rect rect;
  engine::Affine2 toOutput;
  engine::Color color;
};

class UiView {
 public:
  // Nine-slice insets (left, bottom, right, top, interface units) of a sprite.
  using BorderOf = std::function<void(const engine::Sprite&, float out[4])>;

  // `events` may be null (no pointer state to show).
  void build(const engine::World& world, const engine::UiEvents* events, const Viewport& viewport,
             const BorderOf& borderOf, std::vector<UiCommand>& out) const;

  // How far a held button shrinks, as a fraction of its size.
  static constexpr float kPressSquash = 0.05f;
};

// Canvas units to output pixels.
engine::Affine2 canvasToOutput(const Viewport& viewport);

}  // namespace platform
