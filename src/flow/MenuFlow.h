#pragma once
// The menu section of UIManager: starting and retrying a level, the menu's
// pages and the coin balance it shows.
#include <cstdint>

class UIManager;

class MenuFlow {
 public:
  explicit MenuFlow(UIManager& ui) : ui_(ui) {}

  void startGame();
  void retry();
  void openShop();
  void openMissions();
  void openSettings();
  void closeSettings();
  void closeMissions();
  void acceptTerms();
  void rate();
  void drawCoins();
  // Redraws the coin label when the wallet changed since it was drawn.
  void followCoins();
  // A link the platform could not open (Rate, the terms and privacy pages)
  // shows LinkNotice for a moment.
  void followLinks();

 private:
  UIManager& ui_;
  int drawnCoins_ = -1;  // the balance TotalCoins shows; -1 before the first draw
  std::uint64_t noticedLinkFailures_ = 0;
};
