#pragma once
// The game flow and heads-up display of the play scene. For now it carries
// only what the belt, the spawner and the hazards use: the score, the booster
// switch, the two pages whose state they test, and the operations they call.
// The flow work fills in the rest of the class and the full bodies.
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"

class UIManager : public engine::Component {
  SB_COMPONENT(UIManager)
 public:
  // The live instance; set at creation, the last created wins.
  static engine::Ref<UIManager> Instance;

  int Score = 0;                 // items smashed this level; raised by the belt items up to the target
  bool StartScoreBoost = false;  // set by the first smash; arms the speed booster
  engine::Ref<engine::SceneObject> LevelFailPage;
  engine::Ref<engine::SceneObject> UnlockedPopupPage;

  void UpdateScoreLbl();
  void UpdateCoins();
  void CheckPowerUp();
  void LevelCompleted();
  void LevelFailed();
  void InvokeUnlock();
  void CheckUnlock();

 protected:
  void created() override;
};
