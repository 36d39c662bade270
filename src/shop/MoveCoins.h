#pragma once
// The coin flight shared by CoinAnim, CheckClaimButton and Countdown: a burst
// of coin images shown scattered around the point where coins were earned,
// held for 0.2 s, flown to the target in 1 s (out-exponential) and hidden by
// a delayed call of the owner's member its caller names, 1.5 s after the
// start. Decoration only: it pays nothing.
//
// Points are screen points for interface elements: an element's point is
// where its pivot is drawn in the 540 x 960 canvas space (its anchors
// included), so a coin on one canvas lands on a counter on another whatever
// the anchors of either. Objects without a rect transform use their world
// position.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

class MoveCoins {
 public:
  static constexpr float kHoldSeconds = 0.2f;
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr float kHideSeconds = 1.5f;

  // Starts a flight of `amount` coins of `coins` from the point `from`
  // towards `target`, and schedules `owner`'s `hideCoins` (a reflected member
  // that calls Hide) for the end. An amount larger than the coin set flies
  // every coin and logs the shortfall.
  template <class Owner>
  static void Fly(Owner& owner, void (Owner::*hideCoins)(), const std::vector<engine::Ref<engine::SceneObject>>& coins,
                  const engine::Ref<engine::SceneObject>& target, int amount, const engine::Vec3& from) {
    Launch(owner, coins, target, amount, from);
    owner.callLater(hideCoins, kHideSeconds);
  }
  // The flight without the hiding call.
  static void Launch(engine::Component& owner, const std::vector<engine::Ref<engine::SceneObject>>& coins,
                     const engine::Ref<engine::SceneObject>& target, int amount, const engine::Vec3& from);
  // Hides every coin, in order.
  static void Hide(const std::vector<engine::Ref<engine::SceneObject>>& coins);
  // The point of an object as a flight sees it (see above).
  static engine::Vec3 PointOf(const engine::SceneObject& object);
};
