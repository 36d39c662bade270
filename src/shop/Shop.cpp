/*
 * Runs the character screen around one index, selectedplayer: browsing moves it, and the model,
 * name, price and buy or select control are redrawn from it. Coins, the character in use and the
 * unlock flags stay in the preference store and are read afresh by each handler that needs them.
 * The handlers can be reached through the control names onbuttonClick takes, or by the method
 * names registered in describe. References to widgets and other components are tested before use,
 * so a scene that lacks one loses only that effect.
 */
#include "shop/Shop.h"

#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/list_entry.h"
#include "engine/reflect_table.h"
#include "gameplay/GamePlayManager.h"
#include "shop/MenuScreen.h"
#include "state/GameManager.h"

engine::Ref<Shop> Shop::instance;

namespace {
constexpr float kShortOfCoinsVolume = 0.8f;

void show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->setActive(active);
}

void play(const engine::AudioClip* clip, float volume) {
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(clip, volume);
}

// Takes a pointer to the member, not the clip itself, so that the instance can be tested before
// the field is read: without a sound manager the result is null.
const engine::AudioClip* soundManagerClip(const engine::AudioClip* SoundManager::*clip) {
  SoundManager* s = SoundManager::instance.get();
  return s ? s->*clip : nullptr;
}

// Per-character lists are authored in parallel; a short one is reported, never read past.
template <class T>
const T* at(const std::vector<T>& list, int index, const char* name, engine::Log& log) {
  return engine::listEntry(list, index, "Shop", name, log);
}
}  // namespace

void Shop::describe(engine::TypeBuilder<Shop>& t) {
  t.field("Camera", &Shop::Camera)
      .field("Shoptarget", &Shop::Shoptarget)
      .field("StaticCamera", &Shop::StaticCamera)
      .field("Players", &Shop::Players)
      .field("ShopUI", &Shop::ShopUI)
      .field("MenuUi", &Shop::MenuUi)
      .field("Prices", &Shop::Prices)
      .field("PriceText", &Shop::PriceText)
      .field("BuyBtn", &Shop::BuyBtn)
      .field("SelectButton", &Shop::SelectButton)
      .field("UnlockSound", &Shop::UnlockSound)
      .field("totalCoins", &Shop::totalCoins)
      .field("selectedplayer", &Shop::selectedplayer)
      .field("Popup", &Shop::Popup)
      .field("Celebration", &Shop::Celebration)
      .field("popUpImage", &Shop::popUpImage)
      .field("PopupSprites", &Shop::PopupSprites)
      .field("StartButton", &Shop::StartButton)
      .field("PlayerName", &Shop::PlayerName)
      .field("Playernames", &Shop::Playernames)
      .field("FadeImage", &Shop::FadeImage)
      .field("usingSprite", &Shop::usingSprite)
      .field("SelectedSprite", &Shop::SelectedSprite)
      .property("CharacterUnlocked", &Shop::CharacterUnlocked, &Shop::CharacterUnlocked)
      .staticField("instance", &Shop::instance)
      .method("onbuttonClick", &Shop::onbuttonClick)
      .method("ShowShop", &Shop::ShowShop)
      .method("ShowGame", &Shop::ShowGame)
      .method("NextButton", &Shop::NextButton)
      .method("PreviousButton", &Shop::PreviousButton)
      .method("BuyButton", &Shop::BuyButton)
      .method("SelectButtonF", &Shop::SelectButtonF)
      .method("CheckBuyButton", &Shop::CheckBuyButton)
      .method("updateCoins", &Shop::updateCoins);
}
SB_REGISTER_COMPONENT(Shop)

std::string Shop::CharacterKey(int n) { return "Character" + std::to_string(n); }

void Shop::created() { instance.reset(this); }

bool Shop::CharacterUnlocked() const {
  if (selectedplayer == 0) return true;
  // A key never written falls back to 0, so a character that was never bought reads as locked.
  return engine().prefs().getInt(CharacterKey(selectedplayer), 0) == 1;
}

void Shop::CharacterUnlocked(bool unlocked) {
  if (selectedplayer == 0) return;  // always unlocked; its key is never written
  engine().prefs().setInt(CharacterKey(selectedplayer), unlocked ? 1 : 0);
}

void Shop::started() {
  // Set first, since the model, name, price and lock state below are all looked up by this index.
  selectedplayer = GameManager::CurrentPlayer();
  // Every model is hidden before one is shown, so it does not matter which ones the scene left
  // active.
  for (int i = 0; i < characterCount(); ++i) showModel(i, false);
  showModel(selectedplayer, true);
  showName();
  CheckBuyButton();
  updateCoins();
  // Has to follow CheckBuyButton, which puts SelectedSprite on the control; the character shown at
  // start is the one in use.
  setSelectPicture(usingSprite);
}

void Shop::onbuttonClick(const std::string& name) {
  if (name == "Shop") {
    ShowShop();
  } else if (name == "Game") {
    ShowGame();
  } else if (name == "Next") {
    NextButton();
  } else if (name == "Previous") {
    PreviousButton();
  } else if (name == "Buy") {
    BuyButton();
  } else if (name == "Select") {
    SelectButtonF();
  }
}

// Shows exactly one of the two controls. The picture set here is that of a character that can be
// chosen, even for the one in use; started and browse put usingSprite over it afterwards.
void Shop::CheckBuyButton() {
  if (CharacterUnlocked()) {
    show(BuyBtn, false);
    show(SelectButton, true);
    setSelectPicture(SelectedSprite);
  } else {
    show(BuyBtn, true);
    show(SelectButton, false);
  }
}

void Shop::updateCoins() {
  if (engine::Label* l = totalCoins.get()) l->text = std::to_string(GameManager::TotalCoins());
  if (engine::Label* l = PriceText.get())
    if (const int* price = at(Prices, selectedplayer, "Prices", engine().log())) l->text = std::to_string(*price);
}

void Shop::ShowShop() {
  MenuScreen* ui = MenuScreen::Live.get();
  if (ui) ui->showCoins();
  // Off first, so that switching it on below is a real change even if it is still active from the
  // last switch.
  show(FadeImage, false);
  play(soundManagerClip(&SoundManager::ButtonClick), 1.0f);
  show(MenuUi, false);
  show(ShopUI, true);
  show(FadeImage, true);
  moveCamera(Shoptarget);
}

void Shop::ShowGame() {
  MenuScreen* ui = MenuScreen::Live.get();
  if (ui) {
    ui->showCoins();
    ui->applyTheme();
  }
  show(FadeImage, false);
  GamePlayManager* g = GamePlayManager::Instance.get();
  // Taken from the store, not from selectedplayer: with character 1 in use and 3 merely browsed
  // to, leaving the shop equips 1.
  const int inUse = GameManager::CurrentPlayer();
  if (g) {
    for (auto& model : g->Players) show(model, false);
    if (const auto* model = at(g->Players, inUse, "GamePlayManager.Players", engine().log())) show(*model, true);
  }
  play(soundManagerClip(&SoundManager::BackClick), 1.0f);
  show(MenuUi, true);
  show(ShopUI, false);
  if (engine::Button* start = StartButton.get()) start->interactable = true;
  show(FadeImage, true);
  moveCamera(StaticCamera);
  // PlayerAnim is pointed at the animator inside the model just shown; otherwise it would still
  // refer to the model equipped before.
  if (g)
    if (const auto* model = at(g->Players, inUse, "GamePlayManager.Players", engine().log()))
      if (engine::SceneObject* m = model->get()) g->PlayerAnim.reset(m->getComponentInChildren<engine::Animator>(true));
}

void Shop::NextButton() { browse(+1); }
void Shop::PreviousButton() { browse(-1); }

// With four characters, a step of +1 from 3 gives 4, which is out of range: the click sounds but
// the display stays where it is.
void Shop::browse(int step) {
  play(soundManagerClip(&SoundManager::ButtonClick), 1.0f);
  const int to = selectedplayer + step;
  if (to >= 0 && to < characterCount()) {
    // The old model is hidden while selectedplayer still names it; after the assignment its index
    // would be gone.
    showModel(selectedplayer, false);
    selectedplayer = to;
    showModel(selectedplayer, true);
    CheckBuyButton();
    updateCoins();
    showName();
  }
  // Must come after CheckBuyButton, which has just set the other picture. At either end of the row
  // it merely sets the same state again.
  if (GameManager::CurrentPlayer() == selectedplayer) setSelectPicture(usingSprite);
}

void Shop::BuyButton() {
  const int* price = at(Prices, selectedplayer, "Prices", engine().log());
  // A character without a price entry cannot be bought; it is not treated as free.
  if (!price) return;
  MenuScreen* ui = MenuScreen::Live.get();
  // With a price of 500, a balance of 499 ends here with the popup, while 500 goes on and leaves
  // 0.
  if (GameManager::TotalCoins() < *price) {
    GamePlayManager* g = GamePlayManager::Instance.get();
    play(g ? g->popSound : nullptr, kShortOfCoinsVolume);
    if (engine::Image* img = popUpImage.get()) {
      if (const auto* sprite = at(PopupSprites, selectedplayer, "PopupSprites", engine().log())) img->sprite = *sprite;
      img->SetNativeSize();
    }
    show(Popup, true);
    return;
  }
  play(ui ? ui->unlockClip() : nullptr, 1.0f);
  {
    // Payment, the character in use and the unlock land together: a kill
    // between them would take the coins and leave the character locked.
    engine::Prefs::Batch purchase(engine().prefs());
    GameManager::TotalCoins(GameManager::TotalCoins() - *price);
    GameManager::CurrentPlayer(selectedplayer);
    // Writes the flag of selectedplayer, the same index the price was looked up with, so the index
    // must not change between the two.
    CharacterUnlocked(true);
  }
  if (ui) ui->showCoins();
  play(UnlockSound, 1.0f);
  show(BuyBtn, false);
  updateCoins();
  show(SelectButton, true);
  setSelectPicture(SelectedSprite);
  // Shown afresh so its pop-in and fade run again for each purchase.
  show(Celebration, false);
  show(Celebration, true);
}

// Relies on CheckBuyButton, which shows this control for unlocked characters alone; the lock is
// not tested again here.
void Shop::SelectButtonF() {
  play(UnlockSound, 1.0f);
  GameManager::CurrentPlayer(selectedplayer);
  setSelectPicture(usingSprite);
}

void Shop::showModel(int index, bool active) {
  if (const auto* model = at(Players, index, "Players", engine().log())) show(*model, active);
}

void Shop::showName() {
  if (engine::Label* l = PlayerName.get())
    if (const std::string* name = at(Playernames, selectedplayer, "Playernames", engine().log())) l->text = *name;
}

void Shop::setSelectPicture(const engine::Sprite* sprite) {
  engine::SceneObject* o = SelectButton.get();
  engine::Image* img = o ? o->getComponent<engine::Image>() : nullptr;
  if (!img) return;
  img->sprite = sprite;
  // The size is fitted again at each change, as the pictures need not share one.
  img->SetNativeSize();
}

// Copies the pose once, position and rotation together. If either object is absent the camera
// keeps its place.
void Shop::moveCamera(const engine::Ref<engine::SceneObject>& pose) {
  engine::SceneObject* cam = Camera.get();
  engine::SceneObject* p = pose.get();
  if (!cam || !p) return;
  cam->transform().setPosition(p->transform().position());
  cam->transform().setRotation(p->transform().rotation());
}
