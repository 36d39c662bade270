// Clip definitions to samples: pitch, sweeps, envelopes and tunes. (Bad
// fields: tests/engine/asset_defs_test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/asset_defs.h"
#include "platform/sdl/clip_synth.h"

namespace {

using Json = nlohmann::json;
constexpr int kRate = 8000;

std::vector<float> synth(const Json& json, const std::string& name, int rate, std::string& error) {
  engine::ClipDef def;
  engine::decodeAssetDef(json, def, error);
  return platform::synthesizeClip(def, name, rate);
}

int upCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n;
}

float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

TEST(ClipSynth, TonesHaveTheirLengthPitchAndSweep) {
  std::string error;
  const auto tone = synth({{"wave", "sine"}, {"freq", 440}, {"length", 1.0}}, "t", kRate, error);
  EXPECT_EQ(tone.size(), static_cast<std::size_t>(kRate));
  EXPECT_NEAR(upCrossings(tone, 0, tone.size()), 440, 2);

  const auto sweep = synth({{"wave", "square"}, {"freq", 200}, {"freqEnd", 800}, {"length", 1.0}}, "s", kRate, error);
  EXPECT_LT(upCrossings(sweep, 0, kRate / 10) * 3, upCrossings(sweep, kRate * 9 / 10, kRate));

  for (const char* wave : {"saw", "triangle", "noise"}) {
    const auto w = synth({{"wave", wave}, {"freq", 300}, {"length", 0.2}, {"volume", 0.5}}, wave, kRate, error);
    EXPECT_NEAR(peak(w, 0, w.size()), 0.5f, 0.06f) << wave;
  }
  EXPECT_EQ(error, "");
}

TEST(ClipSynth, EnvelopeShapesTheTickAndClick) {
  std::string error;
  // The countdown tick: a short blip, then silence to the end of its second, so looping ticks once a second.
  const auto tick = synth({{"wave", "sine"}, {"freq", 1200}, {"length", 1.0}, {"attack", 0.001}, {"decay", 0.05}},
                          "tick", kRate, error);
  EXPECT_GT(peak(tick, 0, kRate / 50), 0.5f);
  EXPECT_EQ(peak(tick, kRate / 10, tick.size()), 0.f);
  // A slow attack starts quiet.
  const auto swell = synth({{"wave", "sine"}, {"freq", 500}, {"length", 0.5}, {"attack", 0.2}}, "w", kRate, error);
  EXPECT_LT(peak(swell, 0, kRate / 100), 0.1f);
  EXPECT_GT(peak(swell, kRate / 4, kRate * 2 / 5), 0.9f);
  // Every clip ends at silence, so a loop or a cut never clicks.
  EXPECT_LT(std::fabs(swell.back()), 0.01f);
}

TEST(ClipSynth, NoiseIsFixedPerClipName) {
  std::string error;
  const Json def = {{"wave", "noise"}, {"length", 0.05}};
  EXPECT_EQ(synth(def, "splash", kRate, error), synth(def, "splash", kRate, error));
  EXPECT_NE(synth(def, "splash", kRate, error), synth(def, "crash", kRate, error));
}

TEST(ClipSynth, TunesFollowTempoBeatsAndRests) {
  std::string error;
  const auto tune = synth({{"wave", "music"}, {"tempo", 120}, {"notes", "C4 - E4:2"}}, "m", kRate, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(tune.size(), static_cast<std::size_t>(2.0 * kRate));  // four beats of half a second
  EXPECT_GT(peak(tune, kRate / 20, kRate / 4), 0.1f);
  EXPECT_EQ(peak(tune, kRate * 6 / 10, kRate * 9 / 10), 0.f);  // the rest
  EXPECT_GT(peak(tune, kRate * 11 / 10, kRate * 3 / 2), 0.1f);
  // An authored length wins (the loop length of menu music).
  const auto fixed = synth({{"wave", "music"}, {"tempo", 112}, {"notes", "C4 E4"}, {"length", 4.3}}, "m", kRate, error);
  EXPECT_EQ(fixed.size(), static_cast<std::size_t>(4.3 * kRate));
}

}  // namespace
