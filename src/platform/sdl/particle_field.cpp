/*
 * Keeps one emitter per ParticleSystem and steps its particles itself. update first marks the
 * known emitters hidden, then walks the world's objects to match systems with emitters and throw
 * new particles, and last moves what exists and drops emitters whose system is gone. Play counts
 * tell it what is new: seenPlays trails the system's own count, and the gap is the number of
 * bursts still owed. Counting and drawing skip emitters that stayed hidden.
 */
#include "platform/sdl/particle_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/world.h"

namespace platform {

namespace {
constexpr int kMaxPerSystem = 400;  // a runaway rate cannot stall the frame
}

// A xorshift step; the state must not be zero, since zero would stay zero for good. The low 24
// bits fit a float exactly and give 0 to 1, both ends included.
float ParticleField::random01() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleField::emit(Emitter& e, int count) {
  const engine::ParticleSystem& s = *e.system.get();
  const engine::Transform& t = s.object().transform();
  const engine::Vec3 origin = t.position();
  const engine::Quat rot = t.rotation();
  const float spread = std::clamp(s.spread, 0.f, 180.f) * std::numbers::pi_v<float> / 180.f;
  for (int i = 0; i < count && static_cast<int>(e.particles.size()) < kMaxPerSystem; ++i) {
    // Uniform over the spherical cap of half-angle `spread` around local +y.
    const float cosMin = std::cos(spread);
    // A spread of 0 makes cosMin 1, so cy is 1 and particles go straight along local +y; 180
    // degrees makes it -1 and covers the whole sphere.
    const float cy = 1 - random01() * (1 - cosMin);
    const float sy = std::sqrt(std::max(0.f, 1 - cy * cy));
    const float phi = random01() * 2 * std::numbers::pi_v<float>;
    const engine::Vec3 dir = rot.rotate({sy * std::cos(phi), cy, sy * std::sin(phi)});
    Particle p;
    p.position = origin;
    p.velocity = dir * (s.speed * (0.55f + 0.6f * random01()));
    p.lifetime = std::max(0.05f, s.lifetime * (0.7f + 0.4f * random01()));
    p.size = s.size * (0.6f + 0.8f * random01());
    p.spin = random01() * 6.2832f;
    p.spinRate = (random01() - 0.5f) * 8;
    e.particles.push_back(p);
  }
}

void ParticleField::update(const engine::World& world, float dt) {
  for (auto& [key, e] : emitters_) e.visible = false;
  world.forEachObject([&](engine::SceneObject& o) {
    for (engine::ParticleSystem* s : o.getComponents<engine::ParticleSystem>()) {
      auto [it, fresh] = emitters_.try_emplace(s);
      Emitter& e = it->second;
      if (fresh || e.system.get() != s) {
        // A new system (or a new one at a freed address): a burst played
        // before it was first seen still shows, once.
        e = Emitter{};
        e.system.reset(s);
        e.seenPlays = std::max(0, s->playCount() - 1);
      }
      // Plays made while hidden or disabled count as seen, so they do not burst out later.
      if (!o.activeInHierarchy() || !s->isEnabled()) {
        e.particles.clear();
        e.seenPlays = s->playCount();
        continue;
      }
      e.visible = true;
      if (!s->looping) {
        for (; e.seenPlays < s->playCount(); ++e.seenPlays) emit(e, std::max(0, s->burstCount));
      } else {
        e.seenPlays = s->playCount();
        if (s->isPlaying() && dt > 0) {
          // A rate of 25 over 0.1 s owes 2.5 particles: two are thrown and 0.5 waits for the next
          // update.
          e.carry += std::max(0.f, s->rate) * dt;
          const int n = static_cast<int>(e.carry);
          e.carry -= static_cast<float>(n);
          emit(e, n);
        }
      }
    }
    return true;
  });
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    Emitter& e = it->second;
    const engine::ParticleSystem* s = e.system.get();
    if (!s) {
      it = emitters_.erase(it);
      continue;
    }
    if (dt > 0) {
      // The exponential makes the drag of two short steps equal that of one long step.
      const float drag = std::exp(-0.8f * dt);
      for (Particle& p : e.particles) {
        p.age += dt;
        p.velocity.y -= s->gravity * dt;
        p.velocity = p.velocity * drag;
        p.position += p.velocity * dt;
        p.spin += p.spinRate * dt;
      }
      std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    ++it;
  }
}

std::size_t ParticleField::liveCount() const {
  std::size_t n = 0;
  for (const auto& [key, e] : emitters_)
    if (e.visible) n += e.particles.size();
  return n;
}

}  // namespace platform
