#pragma once
// Synthesises a clip definition into mono samples in [-1, 1]: a tone (sine,
// square, saw, triangle, noise) with a frequency sweep and an envelope, or a
// short tune ("music") from a tempo and note names.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A bad field keeps its default and sets `error`; the clip still sounds.
std::vector<float> synthesizeClip(const nlohmann::json& def, const std::string& name, int sampleRate, std::string& error);

// "C4", "F#3", "Bb5" to Hz (A4 = 440); 0 for a rest ("-" or "R"); negative when unreadable.
double noteFrequency(const std::string& note);

}  // namespace platform
