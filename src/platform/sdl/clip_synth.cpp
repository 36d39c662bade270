/*
 * Turns a clip definition into mono float samples along one of two paths. A tune adds its melody
 * and then its bass, note by note, into one zeroed buffer and limits the sum at the end; any other
 * wave fills the buffer from a single oscillator whose pitch may sweep. Both paths shape the
 * oscillator's output with the same envelope and take their seed from the clip's name, so equal
 * input gives equal samples.
 */
#include "platform/sdl/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

Wave waveOf(engine::ClipWave w) {
  switch (w) {
    case engine::ClipWave::Square:
      return Wave::Square;
    case engine::ClipWave::Saw:
      return Wave::Saw;
    case engine::ClipWave::Triangle:
      return Wave::Triangle;
    case engine::ClipWave::Noise:
      return Wave::Noise;
    default:
      return Wave::Sine;
  }
}

Wave waveOf(engine::Instrument i) {
  switch (i) {
    case engine::Instrument::Square:
      return Wave::Square;
    case engine::Instrument::Saw:
      return Wave::Saw;
    case engine::Instrument::Triangle:
      return Wave::Triangle;
    default:
      return Wave::Sine;
  }
}

class Oscillator {
 public:
  Oscillator(Wave wave, std::uint32_t seed) : wave_(wave), state_(seed | 1u) {}
  // One sample at the current phase, then the phase moves on by `hz`.
  float next(double hz, int rate) {
    float s = 0;
    // Phase counts cycles, not radians, and stays in [0, 1). The triangle starts at -1, reaches 1
    // at p = 0.5 and falls back.
    const double p = phase_;
    switch (wave_) {
      case Wave::Sine: s = static_cast<float>(std::sin(kTau * p)); break;
      case Wave::Square: s = p < 0.5 ? 1.f : -1.f; break;
      case Wave::Saw: s = static_cast<float>(2 * p - 1); break;
      case Wave::Triangle: s = static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p); break;
      case Wave::Noise:
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 give 0 to just under 2, so the noise lies in [-1, 1). It
        // ignores the phase and therefore the pitch.
        s = static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
        break;
    }
    // Adding up the phase, rather than computing it from time, keeps the wave unbroken while hz
    // changes during a sweep.
    phase_ += hz / rate;
    phase_ -= std::floor(phase_);
    return s;
  }

 private:
  Wave wave_;
  double phase_ = 0;
  std::uint32_t state_;
};

std::uint32_t seedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;
  // FNV-1a; the cast to an unsigned byte keeps the hash the same where char is signed.
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

// Attack to full, then (when `decay` > 0) down to `sustain` over `decay`
// seconds, and a short release at the very end so no clip ends in a click.
float envelope(double t, double length, double attack, double decay, double sustain, double release) {
  double e = 1;
  if (attack > 0 && t < attack) {
    e = t / attack;
  } else if (decay > 0) {
    // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives k = 0.5 and a level of 0.75. Past
    // the decay k stays 1, which holds the sustain level.
    const double k = std::min((t - attack) / decay, 1.0);
    e = 1 + (sustain - 1) * k;
  }
  const double tail = length - t;
  if (release > 0 && tail < release) e *= std::max(tail / release, 0.0);
  return static_cast<float>(e);
}

void renderTune(std::vector<float>& out, const std::vector<engine::NoteLine::Note>& notes, double beatSeconds,
                Wave wave, float volume, int rate, std::uint32_t seed) {
  double start = 0;
  for (const auto& n : notes) {
    const double dur = n.beats * beatSeconds;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(dur * rate);
    // A note without pitches is a rest: nothing is added, but start still moves on.
    for (std::size_t k = 0; k < n.hz.size(); ++k) {
      Oscillator osc(wave, seed + static_cast<std::uint32_t>(k));
      // A plucked note: quick attack, falling to a soft sustain, released before the next.
      for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float e = envelope(t, dur - 1.0 / rate, 0.008, dur * 0.6, 0.35, std::min(0.06, dur * 0.3));
        // Dividing by the number of pitches keeps a chord's peak no higher than a single note's.
        out[first + i] += osc.next(n.hz[k], rate) * e * volume / static_cast<float>(n.hz.size());
      }
    }
    start += dur;
  }
}

}  // namespace

std::vector<float> synthesizeClip(const engine::ClipDef& def, const std::string& name, int rate) {
  const float volume = def.volume;
  const uint32_t seed = seedOf(name);
  std::vector<float> out;
  const double length = def.seconds();

  if (def.wave == engine::ClipWave::Music) {
    const double beat = 60.0 / static_cast<double>(def.tempo);
    out.assign(static_cast<std::size_t>(length * rate), 0.f);
    renderTune(out, def.notes.notes, beat, waveOf(def.instrument), 0.8f, rate, seed);
    renderTune(out, def.bass.notes, beat, waveOf(def.bassWave), 0.6f, rate, seed * 7u);
    // Melody and bass can peak together at 0.8 + 0.6 = 1.4, so the mix is clamped once the volume
    // is applied.
    for (float& s : out) s = std::clamp(s * volume, -1.f, 1.f);
  } else {
    const double f0 = def.freq;
    // Without an end frequency the ratio f1 / f0 is 1 and the pitch holds. From 880 to 220 Hz the
    // halfway pitch is 440. freq must not be zero, as the sweep divides by it.
    const double f1 = def.freqEnd.value_or(def.freq);
    const double attack = def.attack;
    const double decay = def.decay;
    const double sustain = def.sustain;
    const double release = def.release;
    const auto count = static_cast<std::size_t>(length * rate);
    out.resize(count);
    Oscillator osc(waveOf(def.wave), seed);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      // Exponential sweeps sound even to the ear (equal steps per octave).
      const double hz = f0 * std::pow(f1 / f0, t / length);
      // The envelope closes on the last sample itself, so the clip ends in silence.
      out[i] = osc.next(hz, rate) * envelope(t, length - 1.0 / rate, attack, decay, sustain, release) * volume;
    }
  }
  return out;
}

}  // namespace platform
