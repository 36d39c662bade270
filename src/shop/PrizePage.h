#pragma once
// What a bronze prize asks of the page it lies on (CheckClaimButton
// implements it), so the prizes need none of the page's own header.
#include "engine/math.h"
#include "engine/ref.h"

class PrizePage {
 public:
  // The live page; the last created wins, null without one.
  static inline engine::Ref<PrizePage> Live;

  // Prizes already paid from the current set of three, kept in the store
  // with each payment so a restart neither pays them again nor loses them.
  static constexpr const char* kPaidKey = "BronzePrizes";
  static constexpr int kPrizesPerPage = 3;

  virtual ~PrizePage() = default;

  // True from the claim until the page is hidden: taps then open nothing.
  virtual bool closing() const = 0;
  // The prize count went up to `count`: its star shows.
  virtual void prizeOpened(int count) = 0;
  // Every prize of the set is open: the claim control shows.
  virtual void offerClaim() = 0;
  // A prize paid: the page's balance follows and coins fly from `from`.
  virtual void prizePaid(int flightCoins, engine::Vec3 from) = 0;
};
