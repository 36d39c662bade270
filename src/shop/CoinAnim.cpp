/*
 * Hands a requested coin burst to the shared flight code with this object's own coins and target,
 * and hides them when the delayed InvokeCoinOff call fires.
 */
#include "shop/CoinAnim.h"

#include "engine/reflect_table.h"
#include "shop/MoveCoins.h"

engine::Ref<CoinAnim> CoinAnim::instance;

void CoinAnim::describe(engine::TypeBuilder<CoinAnim>& t) {
  t.field("AllCoins", &CoinAnim::AllCoins)
      .field("Target", &CoinAnim::Target)
      .staticField("instance", &CoinAnim::instance)
      .method("MoveCoins", &CoinAnim::MoveCoinsAt)
      .method("InvokeCoinOff", &CoinAnim::InvokeCoinOff);
}
SB_REGISTER_COMPONENT(CoinAnim)

void CoinAnim::created() { instance.reset(this); }

void CoinAnim::MoveCoins(int amount, engine::Vec3 pos) {
  ::MoveCoins::Fly(*this, &CoinAnim::InvokeCoinOff, AllCoins, Target, amount, pos);
}

// Hides the whole set, however few coins flew.
void CoinAnim::InvokeCoinOff() { ::MoveCoins::Hide(AllCoins); }
