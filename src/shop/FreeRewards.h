#pragma once
// One mystery-coin button of the bronze reward page. The first three presses
// on the page (counted in the static ClickCount, shared by every button and
// kept across scene loads until the page's claim) each reveal a random prize
// of the button's list one second later and pay its coins.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/ui.h"

class FreeRewards : public engine::Component {
  SB_COMPONENT(FreeRewards)
 public:
  struct Fruit {
    const engine::Sprite* picture = nullptr;   // the prize's picture
    int Fruits = 0;                            // its coin value
    static void describe(engine::RecordBuilder<Fruit>& r);
  };

  // The name of the flag that plays the coin's reveal clip on its animator.
  static constexpr const char* kRevealFlag = "Reveal";

  static int ClickCount;

  engine::Ref<engine::SceneObject> Coin;  // covers the prize; carries an image and an animator
  std::vector<Fruit> prizes;
  engine::Ref<engine::Image> fruit;       // shows the revealed prize
  engine::Ref<engine::Label> CoinsText;   // shows its coin value

  void OnMyButtonClick1();
  void DisableCoin();

 protected:
  void started() override;

 private:
  void setInteractable(bool interactable);
};
