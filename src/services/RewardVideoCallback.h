#pragma once
// The result callback of a rewarded-video request: `rewarded` is true when
// the caller is to grant its reward.
#include <functional>

using RewardVideoCallback = std::function<void(bool rewarded)>;
