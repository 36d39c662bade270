#pragma once
// The character shop: browse the characters one at a time in a showroom, buy
// a locked one with coins (an equal balance suffices), choose which unlocked
// one plays. Entering moves the camera to the showroom pose and swaps the
// menu for the shop; leaving puts the camera back, re-applies the theme and
// equips the chosen model. Browsing stops at both ends. Character 0 is
// always unlocked; character n (n > 0) by a stored 1 under "Character" + n.
// The last created is `instance`.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/ui.h"

class Shop : public engine::Component {
  SB_COMPONENT(Shop)
 public:
  static engine::Ref<Shop> instance;

  engine::Ref<engine::SceneObject> Camera;
  engine::Ref<engine::SceneObject> Shoptarget;            // showroom camera pose
  engine::Ref<engine::SceneObject> StaticCamera;          // game camera pose
  std::vector<engine::Ref<engine::SceneObject>> Players;  // showroom model per character
  engine::Ref<engine::SceneObject> ShopUI;
  engine::Ref<engine::SceneObject> MenuUi;
  std::vector<int> Prices;
  engine::Ref<engine::Label> PriceText;
  engine::Ref<engine::SceneObject> BuyBtn;
  engine::Ref<engine::SceneObject> SelectButton;  // carries the image whose picture changes
  const engine::AudioClip* UnlockSound = nullptr;
  engine::Ref<engine::Label> totalCoins;
  int selectedplayer = 0;                        // the character shown; reset to the one in use at every load
  engine::Ref<engine::SceneObject> Popup;        // not enough coins
  engine::Ref<engine::SceneObject> Celebration;  // shown for a moment after a purchase
  engine::Ref<engine::Image> popUpImage;
  std::vector<const engine::Sprite*> PopupSprites;
  engine::Ref<engine::Button> StartButton;
  engine::Ref<engine::Label> PlayerName;
  std::vector<std::string> Playernames;
  engine::Ref<engine::SceneObject> FadeImage;      // restarted at every switch between menu and shop
  const engine::Sprite* usingSprite = nullptr;     // select picture: the shown character plays
  const engine::Sprite* SelectedSprite = nullptr;  // select picture: unlocked, can be chosen

  // The shop's controls, by their names: "Shop", "Game", "Next", "Previous",
  // "Buy", "Select"; any other name does nothing.
  void onbuttonClick(const std::string& name);
  void ShowShop();
  void ShowGame();
  void NextButton();
  void PreviousButton();
  void BuyButton();
  void SelectButtonF();
  void CheckBuyButton();
  void updateCoins();

  // The shown character's unlock flag.
  bool CharacterUnlocked() const;
  void CharacterUnlocked(bool unlocked);

  // The unlock key of character n ("Character3"); never used for 0.
  static std::string CharacterKey(int n);

 protected:
  void created() override;
  void started() override;

 private:
  int characterCount() const { return static_cast<int>(Players.size()); }
  void browse(int step);
  void showModel(int index, bool active);
  void showName();
  void setSelectPicture(const engine::Sprite* sprite);
  void moveCamera(const engine::Ref<engine::SceneObject>& pose);
};
