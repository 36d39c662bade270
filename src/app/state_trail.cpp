#include "app/state_trail.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <tuple>
#include <vector>

#include "app/belt_watch.h"
#include "app/replay.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "state/GameManager.h"

namespace app {
namespace {

char letterOf(BeltWatch::Kind kind) {
  switch (kind) {
    case BeltWatch::Kind::Smashable:
      return 'S';
    case BeltWatch::Kind::CoinPot:
      return 'C';
    case BeltWatch::Kind::Obstacle:
      return 'O';
    case BeltWatch::Kind::Stun:
      return 'Z';
    case BeltWatch::Kind::Other:
      break;
  }
  return '?';
}

// Hundredths of a unit: fine enough to see an item move differently, and an
// integer, so no build's float printing takes part.
long long hundredths(float v) { return std::llround(static_cast<double>(v) * 100.0); }

}  // namespace

StateTrail::StateTrail(engine::Engine& engine, const BeltWatch& watch, const std::string& linesFile)
    : engine_(engine), watch_(watch), hash_(kHashStart) {
  if (linesFile.empty()) return;
  lines_.reset(std::fopen(linesFile.c_str(), "w"));
  linesOk_ = lines_ != nullptr;
}

StateTrail::~StateTrail() = default;

void StateTrail::afterFrame() {
  // A frame longer than a second notes each second it passed, with the state it ended in.
  while (engine_.time().time >= static_cast<double>(seconds_ + 1)) {
    ++seconds_;
    const std::string line = describe();
    hashText(hash_, line);
    if (lines_ && std::fprintf(lines_.get(), "%s\n", line.c_str()) < 0) linesOk_ = false;
  }
}

std::string StateTrail::hash() const {
  char out[17];
  std::snprintf(out, sizeof out, "%016" PRIx64, hash_);
  return out;
}

std::string StateTrail::describe() const {
  const engine::Scene* scene = engine_.activeScene();
  const BeltWatch::Totals& t = watch_.totals();
  std::string line = "t=" + std::to_string(seconds_) + " scene=" + (scene ? scene->name : "-") +
                     " level=" + std::to_string(GameManager::CurrentLevel()) +
                     " coins=" + std::to_string(GameManager::TotalCoins()) + " spawns=" + std::to_string(t.spawns) +
                     " smashes=" + std::to_string(t.smashes) + " hits=" + std::to_string(t.obstacleHits + t.stunHits);
  // In the order of where the items are, not of which pooled copy carries them.
  std::vector<std::tuple<char, long long, long long, long long>> out;
  for (const BeltWatch::Item& item : watch_.items()) {
    if (!item.out || !item.object) continue;
    const engine::Vec3 p = item.object->transform().position();
    out.emplace_back(letterOf(item.kind), hundredths(p.x), hundredths(p.y), hundredths(p.z));
  }
  std::sort(out.begin(), out.end());
  for (const auto& [letter, x, y, z] : out)
    line += std::string(" ") + letter + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
  return line;
}

}  // namespace app
