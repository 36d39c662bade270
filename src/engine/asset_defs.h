#pragma once
// The authored definitions of sprites, clips and textures as typed records.
// Each field's name, default and allowed range are written once, in
// asset_defs.cpp; content loading decodes every definition through that table
// and refuses a bad field, so backends only ever see definitions that hold.
// Defaults that depend on other fields (a gradient's end colour, a ring's
// thickness) stay empty here and are resolved where the field is used.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"

namespace engine {

template <class T>
class RecordBuilder;

// ---------------------------------------------------------------- sprites

enum class SpriteShape {
  Rect,
  RoundRect,
  Circle,
  Ring,
  Star,
  Heart,
  Triangle,
  Diamond,
  Hexagon,
  Cross,
  Check,
  Arrow,
  Coin,
  Chest,
  Text
};
enum class GradientDirection { Down, Up, Left, Right, Radial };

// [x, y, width, height] in sprite units, origin bottom-left.
struct UnitRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// Nine-slice insets in interface units: one number for all four sides, or
// [left, bottom, right, top].
struct SliceInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
};

struct GradientDef {
  std::optional<Color> to;  // the layer's colour, darkened
  GradientDirection direction = GradientDirection::Down;
  static void describe(RecordBuilder<GradientDef>& t);
};

struct OutlineDef {
  std::optional<Color> color;  // the layer's colour, darkened
  float width = 3;
  static void describe(RecordBuilder<OutlineDef>& t);
};

struct ShadowDef {
  Color color{0, 0, 0, 0.35f};
  Vec2 offset{0, -4};
  float blur = 6;
  static void describe(RecordBuilder<ShadowDef>& t);
};

// One layer of a sprite: a shape in a rectangle with its fill and effects.
struct SpriteLayerDef {
  std::optional<SpriteShape> shape;  // rect
  std::optional<UnitRect> rect;      // the whole sprite
  float inset = 0;
  Color color;
  float alpha = 1;
  float rotation = 0;  // degrees, counter-clockwise
  float softness = 1;
  std::optional<GradientDef> gradient;
  std::optional<OutlineDef> outline;
  std::optional<ShadowDef> shadow;
  std::optional<float> radius;  // 20 % of the short side
  int points = 5;
  float inner = 0.45f;
  std::string text;
  bool bold = true;
  std::optional<float> thickness;  // depends on the shape

  SpriteShape shapeOrRect() const { return shape.value_or(SpriteShape::Rect); }
  static void describe(RecordBuilder<SpriteLayerDef>& t);
};

// A sprite is its own first layer (when it names a shape or has no other
// layers) with the listed layers drawn on top.
struct SpriteDef : SpriteLayerDef {
  Vec2 size{100, 100};  // native size in interface units
  std::optional<SliceInsets> border;
  std::optional<std::vector<SpriteLayerDef>> layers;

  bool drawsItself() const { return shape.has_value() || !layers.has_value(); }
  static void describe(RecordBuilder<SpriteDef>& t);
};

// ---------------------------------------------------------------- clips

enum class ClipWave { Sine, Square, Saw, Triangle, Noise, Music };
enum class Instrument { Sine, Square, Saw, Triangle };

// A line of notes as authored ("C4 E4:2 G4+B4 -"), read into pitches.
struct NoteLine {
  struct Note {
    std::vector<double> hz;  // several for a chord; empty for a rest
    double beats = 1;
  };
  std::string text;
  std::vector<Note> notes;
  double beats() const;
};

struct ClipDef {
  ClipWave wave = ClipWave::Sine;
  float volume = 1;
  std::optional<float> length;  // tones 0.25 s; music as long as its notes
  // Tones.
  float freq = 440;
  std::optional<float> freqEnd;  // freq
  float attack = 0.005f;
  float decay = 0;
  float sustain = 0;
  float release = 0.004f;
  // Music.
  float tempo = 120;
  NoteLine notes, bass;
  Instrument instrument = Instrument::Triangle;
  Instrument bassWave = Instrument::Sine;

  // How long the clip lasts; a looping source repeats exactly this.
  float seconds() const;
  static void describe(RecordBuilder<ClipDef>& t);
};

// "C4", "F#3", "Bb5" to Hz (A4 = 440); 0 for a rest ("-" or "R"); negative when unreadable.
double noteFrequency(const std::string& note);

// ---------------------------------------------------------------- textures

enum class TexturePattern { Plain, Stripes, Checker, Noise, Dots, Grid };
enum class TextureAxis { U, V };
enum class TextureFilter { Sharp, Smooth };

struct TextureDef {
  Color color;
  TexturePattern pattern = TexturePattern::Plain;
  std::optional<Color> color2;  // color darkened
  int size = 64;
  std::optional<int> count;  // 8, noise 6
  float width = 0.5f;
  TextureAxis direction = TextureAxis::U;
  std::optional<TextureFilter> filter;  // sharp, noise smooth
  Vec2 repeat{1, 1};

  Color secondColor() const { return color2.value_or(Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a}); }
  int cells() const { return count.value_or(pattern == TexturePattern::Noise ? 6 : 8); }
  bool sharp() const {
    return filter.value_or(pattern == TexturePattern::Noise ? TextureFilter::Smooth : TextureFilter::Sharp) ==
           TextureFilter::Sharp;
  }
  static void describe(RecordBuilder<TextureDef>& t);
};

// Reads one definition; false with `error` naming the field (".color: ...").
bool decodeAssetDef(const nlohmann::json& def, SpriteDef& out, std::string& error);
bool decodeAssetDef(const nlohmann::json& def, ClipDef& out, std::string& error);
bool decodeAssetDef(const nlohmann::json& def, TextureDef& out, std::string& error);

}  // namespace engine
