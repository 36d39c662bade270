#include "shop/MoveCoins.h"

#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace {

// How far an object's flight point lies from its world position. Constant
// while only its position changes (anchors, sizes and parents stay), so a
// world-position tween moves the drawn coin by the same amount.
engine::Vec3 pointOffset(const engine::SceneObject& object) {
  return MoveCoins::PointOf(object) - object.transform().position();
}

}  // namespace

engine::Vec3 MoveCoins::PointOf(const engine::SceneObject& object) {
  const engine::Vec3 world = object.transform().position();
  const auto* rect = object.getComponent<engine::RectTransform>();
  if (!rect) return world;
  const engine::RectTransform::Rect r = rect->canvasRect();
  return {r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y, world.z};
}

void MoveCoins::Launch(engine::Component& owner, const std::vector<engine::Ref<engine::SceneObject>>& coins,
                       const engine::Ref<engine::SceneObject>& target, int amount, const engine::Vec3& from) {
  engine::Engine& e = owner.engine();
  e.log().write("amount" + std::to_string(amount));
  if (amount >= 1) {
    const std::size_t count = static_cast<std::size_t>(amount);
    if (count > coins.size())
      e.log().write(owner.type().name() + ".MoveCoins: " + std::to_string(amount) + " coins asked, " +
                    std::to_string(coins.size()) + " authored; the flight shows those");
    engine::Tweens& tweens = engine::Tweens::of(e);
    std::vector<engine::SceneObject*> shown;
    // Every draw is made, also for a missing coin, so the random sequence
    // does not depend on how many coins were authored.
    for (std::size_t k = 0; k < count; ++k) {
      const int x = e.random().range(-60, 180);
      const int y = e.random().range(-60, 200);
      engine::SceneObject* coin = k < coins.size() ? coins[k].get() : nullptr;
      if (!coin) continue;
      tweens.cancelAll(*coin);  // a coin still flying an earlier burst starts this one afresh
      const engine::Vec3 at = from + engine::Vec3{static_cast<float>(x), static_cast<float>(y), 0};
      coin->transform().setPosition(at - pointOffset(*coin));
      coin->setActive(true);
      shown.push_back(coin);
    }
    engine::Vec3 to = from;
    if (engine::SceneObject* t = target.get())
      to = PointOf(*t);
    else
      e.log().write(owner.type().name() + ".MoveCoins: no Target; the coins stay where they show");
    for (engine::SceneObject* coin : shown)
      tweens.move(*coin, to - pointOffset(*coin), kFlightSeconds).ease(engine::Ease::OutExpo).delay(kHoldSeconds);
  }
}

void MoveCoins::Hide(const std::vector<engine::Ref<engine::SceneObject>>& coins) {
  for (const auto& coin : coins)
    if (engine::SceneObject* c = coin.get()) c->setActive(false);
}
