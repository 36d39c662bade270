#pragma once
// The bronze reward page: three stars that pop in as mystery coins are
// opened (FreeRewards), the page's wallet text, its coin flight, and the
// claim that closes the page and restarts the bronze count. The last
// created is `Instance`.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "shop/PrizePage.h"

class CheckClaimButton : public engine::Component, public PrizePage {
  SB_COMPONENT(CheckClaimButton)
 public:
  static engine::Ref<CheckClaimButton> Instance;

  std::vector<engine::Ref<engine::SceneObject>> AllCoins;
  engine::Ref<engine::SceneObject> Target;
  engine::Ref<engine::Label> TotalCoins;
  engine::Ref<engine::SceneObject> Star1;  // each carries a TweenScale that pops it in when enabled
  engine::Ref<engine::SceneObject> Star2;
  engine::Ref<engine::SceneObject> Star3;
  engine::Ref<engine::SceneObject> ClaimButton;
  engine::Ref<engine::SceneObject> ClaimPage;  // the page itself; its TweenScale closes it

  // Pops in the star for a press count of 1, 2 or 3; any other count does nothing.
  void CheckBronze(int Count);
  // The page's claim: pays nothing (each reveal paid already), restarts the
  // press count and the bronze count, and hides the page a second later.
  void ClaimButtonAction();
  void InvokeClaimPage();
  void MoveCoins(int amount, engine::Vec3 pos);
  void InvokeCoinOff();

  // As the prizes see the page (kPaidKey and kPrizesPerPage come from there).
  bool closing() const override { return closing_; }
  void prizeOpened(int count) override { CheckBronze(count); }
  void offerClaim() override;
  void prizePaid(int flightCoins, engine::Vec3 from) override;

 protected:
  void created() override;
  void started() override;

 private:
  bool closing_ = false;
};
