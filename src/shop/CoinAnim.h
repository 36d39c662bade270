#pragma once
// The menu's coin flight, used by the mission claims; the last created is
// `instance`.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class CoinAnim : public engine::Component {
  SB_COMPONENT(CoinAnim)
 public:
  static engine::Ref<CoinAnim> instance;

  std::vector<engine::Ref<engine::SceneObject>> AllCoins;  // inactive while idle
  engine::Ref<engine::SceneObject> Target;                 // the coin counter they fly to

  void MoveCoins(int amount, engine::Vec3 pos);
  void InvokeCoinOff();

 protected:
  void created() override;

 private:
  // For the driver and authored actions, which pass numbers only.
  void MoveCoinsAt(int amount, float x, float y, float z) { MoveCoins(amount, {x, y, z}); }
};
