/*
 * Gives up a token's share of its block; the last holder frees it.
 */
#include "engine/ref.h"

namespace engine {

void LifetimeToken::release() {
  Block* block = std::exchange(block_, nullptr);
  if (block && --block->holders == 0) delete block;
}

}  // namespace engine
