#include "platform/sdl/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

#include "platform/sdl/def_reader.h"

namespace platform {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

Wave waveNamed(const std::string& s) {
  if (s == "square") return Wave::Square;
  if (s == "saw") return Wave::Saw;
  if (s == "triangle") return Wave::Triangle;
  if (s == "noise") return Wave::Noise;
  return Wave::Sine;
}

class Oscillator {
 public:
  Oscillator(Wave wave, std::uint32_t seed) : wave_(wave), state_(seed | 1u) {}
  // One sample at the current phase, then the phase moves on by `hz`.
  float next(double hz, int rate) {
    float s = 0;
    const double p = phase_;
    switch (wave_) {
      case Wave::Sine: s = static_cast<float>(std::sin(kTau * p)); break;
      case Wave::Square: s = p < 0.5 ? 1.f : -1.f; break;
      case Wave::Saw: s = static_cast<float>(2 * p - 1); break;
      case Wave::Triangle: s = static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p); break;
      case Wave::Noise:
        state_ = state_ * 1664525u + 1013904223u;
        s = static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
        break;
    }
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
    const double k = std::min((t - attack) / decay, 1.0);
    e = 1 + (sustain - 1) * k;
  }
  const double tail = length - t;
  if (release > 0 && tail < release) e *= std::max(tail / release, 0.0);
  return static_cast<float>(e);
}

struct Note {
  std::vector<double> hz;  // several for a chord; empty for a rest
  double beats = 1;
};

bool parseNotes(const std::string& text, std::vector<Note>& out, std::string& bad) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    Note n;
    std::string body = token;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      body = token.substr(0, colon);
      try {
        n.beats = std::stod(token.substr(colon + 1));
      } catch (...) {
        n.beats = -1;
      }
      if (!(n.beats > 0 && n.beats <= 64)) return bad = token, false;
    }
    std::stringstream parts(body);
    std::string one;
    while (std::getline(parts, one, '+')) {
      const double hz = noteFrequency(one);
      if (hz < 0) return bad = token, false;
      if (hz > 0) n.hz.push_back(hz);
    }
    out.push_back(n);
  }
  return true;
}

void renderTune(std::vector<float>& out, const std::vector<Note>& notes, double beatSeconds, Wave wave, float volume,
                int rate, std::uint32_t seed) {
  double start = 0;
  for (const Note& n : notes) {
    const double dur = n.beats * beatSeconds;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(dur * rate);
    for (std::size_t k = 0; k < n.hz.size(); ++k) {
      Oscillator osc(wave, seed + static_cast<std::uint32_t>(k));
      // A plucked note: quick attack, falling to a soft sustain, released before the next.
      for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float e = envelope(t, dur - 1.0 / rate, 0.008, dur * 0.6, 0.35, std::min(0.06, dur * 0.3));
        out[first + i] += osc.next(n.hz[k], rate) * e * volume / static_cast<float>(n.hz.size());
      }
    }
    start += dur;
  }
}

double totalBeats(const std::vector<Note>& notes) {
  double b = 0;
  for (const Note& n : notes) b += n.beats;
  return b;
}

}  // namespace

double noteFrequency(const std::string& note) {
  if (note == "-" || note == "R" || note == "r") return 0;
  if (note.size() < 2) return -1;
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int semi = kSemis[letter - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') semi += 1, ++i;
  else if (note[i] == 'b') semi -= 1, ++i;
  if (i >= note.size()) return -1;
  int octave = 0;
  bool negative = false;
  if (note[i] == '-') negative = true, ++i;
  if (i >= note.size()) return -1;
  for (; i < note.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
    octave = octave * 10 + (note[i] - '0');
  }
  if (negative) octave = -octave;
  if (octave < 0 || octave > 9) return -1;
  const int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> synthesizeClip(const nlohmann::json& def, const std::string& name, int rate, std::string& error) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  const std::string where = "clip \"" + name + "\"";
  if (!def.is_object()) error = where + ": expected an object such as {\"wave\": \"sine\", \"freq\": 660, \"length\": 0.2}";
  DefReader r(def.is_object() ? def : kEmpty, where);
  const std::string waveName = r.choice("wave", {"sine", "square", "saw", "triangle", "noise", "music"});
  const float volume = r.number("volume", 1, 0, 1);
  const uint32_t seed = seedOf(name);
  std::vector<float> out;

  if (waveName == "music") {
    const double tempo = r.number("tempo", 120, 20, 400);
    const double beat = 60.0 / tempo;
    std::vector<Note> melody, bass;
    std::string bad;
    if (!parseNotes(r.text("notes", ""), melody, bad)) r.fail("notes", "notes such as \"C4 E4:2 G4+B4 -\" (bad: \"" + bad + "\")");
    if (!parseNotes(r.text("bass", ""), bass, bad)) r.fail("bass", "notes such as \"C2 G2\" (bad: \"" + bad + "\")");
    const std::string instrument = r.choice("instrument", {"triangle", "sine", "square", "saw"});
    const std::string bassWave = r.choice("bassWave", {"sine", "triangle", "square", "saw"});
    const double natural = std::max(totalBeats(melody), totalBeats(bass)) * beat;
    const double length = r.number("length", static_cast<float>(std::max(natural, 0.05)), 0.01f, 600);
    out.assign(static_cast<std::size_t>(length * rate), 0.f);
    renderTune(out, melody, beat, waveNamed(instrument), 0.8f, rate, seed);
    renderTune(out, bass, beat, waveNamed(bassWave), 0.6f, rate, seed * 7u);
    for (float& s : out) s = std::clamp(s * volume, -1.f, 1.f);
  } else {
    const double length = r.number("length", 0.25f, 0.001f, 600);
    const double f0 = r.number("freq", 440, 1, 20000);
    const double f1 = r.number("freqEnd", static_cast<float>(f0), 1, 20000);
    const double attack = r.number("attack", 0.005f, 0, 60);
    const double decay = r.number("decay", 0, 0, 600);
    const double sustain = r.number("sustain", 0, 0, 1);
    const double release = r.number("release", 0.004f, 0, 60);
    const auto count = static_cast<std::size_t>(length * rate);
    out.resize(count);
    Oscillator osc(waveNamed(waveName), seed);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      // Exponential sweeps sound even to the ear (equal steps per octave).
      const double hz = f0 * std::pow(f1 / f0, t / length);
      // The envelope closes on the last sample itself, so the clip ends in silence.
      out[i] = osc.next(hz, rate) * envelope(t, length - 1.0 / rate, attack, decay, sustain, release) * volume;
    }
  }
  if (!r.ok() && error.empty()) error = r.error();
  return out;
}

}  // namespace platform
