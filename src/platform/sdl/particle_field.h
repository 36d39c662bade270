#pragma once
// Simulates the particles of every ParticleSystem for drawing. A Play of a
// burst system (not looping) throws `burstCount` particles at once; a
// looping system emits `rate` per second while it plays. Particles live in
// world space, fall with `gravity`, fade from startColor to endColor and
// vanish with their system's object. Its own random stream keeps the game's
// seeded one untouched.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render.h"

namespace engine {
class World;
}

namespace platform {

struct Particle {
  engine::Vec3 position, velocity;
  float age = 0, lifetime = 1, size = 0.2f, spin = 0, spinRate = 0;
};

class ParticleField {
 public:
  // Advances by `dtSeconds` of game time (0 only looks for new plays).
  void update(const engine::World& world, float dtSeconds);

  struct View {
    const engine::ParticleSystem* system;
    const Particle* particle;
    engine::Color color;  // at the particle's age
  };
  template <class F>
  void forEachParticle(F&& f) const {
    for (const auto& [key, e] : emitters_)
      if (const engine::ParticleSystem* s = e.system.get(); s && e.visible)
        for (const Particle& p : e.particles)
          f(View{s, &p, engine::Color::lerp(s->startColor, s->endColor, p.age / p.lifetime)});
  }
  std::size_t liveCount() const;

 private:
  struct Emitter {
    engine::Ref<engine::ParticleSystem> system;
    int seenPlays = 0;
    float carry = 0;  // fractional particles owed by a looping emitter
    bool visible = true;
    std::vector<Particle> particles;
  };
  void emit(Emitter& e, int count);
  float random01();

  std::unordered_map<const engine::ParticleSystem*, Emitter> emitters_;
  std::uint32_t state_ = 0x9E3779B9u;
};

}  // namespace platform
