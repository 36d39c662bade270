/*
 * Turns authored JSON into sprite, clip and texture records. Each describe function ties JSON keys
 * to members, with a range check where one applies, and the codecs handle values that have a JSON
 * shape of their own, such as rectangles, insets and note lines. The decodeAssetDef overloads all
 * go through decodeRecord, which hands over a record only once the whole of it has decoded. Note
 * lines are turned into frequencies during decoding, and a tune's duration is later worked out
 * from their beats.
 */
#include "engine/asset_defs.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/reflect_table.h"

namespace engine {

template <>
struct EnumNames<SpriteShape> {
  // Nothing but position links these names to the SpriteShape enumerators: "coin" is at index 12,
  // as is SpriteShape::Coin. A new shape must go in at the same place in both lists. The tables
  // below follow the same rule.
  static constexpr const char* names[] = {"rect",  "roundrect", "circle",  "ring",    "star",
                                          "heart", "triangle",  "diamond", "hexagon", "cross",
                                          "check", "arrow",     "coin",    "chest",   "text"};
};
template <>
struct EnumNames<GradientDirection> {
  static constexpr const char* names[] = {"down", "up", "left", "right", "radial"};
};
template <>
struct EnumNames<ClipWave> {
  static constexpr const char* names[] = {"sine", "square", "saw", "triangle", "noise", "music"};
};
template <>
struct EnumNames<Instrument> {
  // The first four wave names only, so a tune's voices cannot be set to "noise" or "music".
  static constexpr const char* names[] = {"sine", "square", "saw", "triangle"};
};
template <>
struct EnumNames<TexturePattern> {
  static constexpr const char* names[] = {"plain", "stripes", "checker", "noise", "dots", "grid"};
};
template <>
struct EnumNames<TextureAxis> {
  static constexpr const char* names[] = {"u", "v"};
};
template <>
struct EnumNames<TextureFilter> {
  static constexpr const char* names[] = {"sharp", "smooth"};
};

template <>
struct Codec<UnitRect> {
  static bool decode(const Json& j, UnitRect& out, DecodeContext& ctx, std::string& err) {
    std::vector<float> v;
    // The message replaces whatever the vector codec reported, so a wrong type and a wrong count
    // read alike to the author.
    if (!Codec<std::vector<float>>::decode(j, v, ctx, err) || v.size() != 4)
      return err = "expected [x, y, width, height], got " + describeJson(j), false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static Json encode(const UnitRect& r, EncodeContext&) { return Json::array({r.x, r.y, r.w, r.h}); }
};

template <>
struct Codec<SliceInsets> {
  static bool decode(const Json& j, SliceInsets& out, DecodeContext& ctx, std::string& err) {
    float all = 0;
    std::vector<float> v;
    // A single number sets all four sides: 12 becomes {12, 12, 12, 12}.
    if (j.is_number() && Codec<float>::decode(j, all, ctx, err)) {
      out = {all, all, all, all};
      return true;
    }
    if (!j.is_number() && Codec<std::vector<float>>::decode(j, v, ctx, err) && v.size() == 4) {
      out = {v[0], v[1], v[2], v[3]};
      return true;
    }
    return err = "expected a number or [left, bottom, right, top], got " + describeJson(j), false;
  }
  static Json encode(const SliceInsets& s, EncodeContext&) { return Json::array({s.left, s.bottom, s.right, s.top}); }
};

namespace {

// Tokens are split at white space; each is one or more pitches joined by "+", with an optional
// ":beats". "G4+B4:2" gives one note with two frequencies lasting 2 beats. On failure `bad` holds
// the offending token and `out` may already hold the notes before it, so callers should pass a
// scratch list.
bool readNotes(const std::string& text, std::vector<NoteLine::Note>& out, std::string& bad) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    NoteLine::Note n;
    std::string body = token;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      body = token.substr(0, colon);
      try {
        n.beats = std::stod(token.substr(colon + 1));
      } catch (...) {
        // stod throws when it finds no number or one out of range; -1 makes the check below refuse
        // the token.
        n.beats = -1;
      }
      // Written as a negated range so that NaN, which stod can return for "nan", is refused too.
      if (!(n.beats > 0 && n.beats <= 64)) return bad = token, false;
    }
    std::stringstream parts(body);
    std::string one;
    while (std::getline(parts, one, '+')) {
      const double hz = noteFrequency(one);
      if (hz < 0) return bad = token, false;
      // A rest has frequency 0 and adds nothing, so "-" becomes a note with an empty list that
      // still takes up its beats.
      if (hz > 0) n.hz.push_back(hz);
    }
    out.push_back(n);
  }
  return true;
}

}  // namespace

template <>
struct Codec<NoteLine> {
  static bool decode(const Json& j, NoteLine& out, DecodeContext& ctx, std::string& err) {
    // Filled apart from `out`, which therefore keeps its old value when a note cannot be read.
    NoteLine line;
    if (!Codec<std::string>::decode(j, line.text, ctx, err)) return false;
    std::string bad;
    if (!readNotes(line.text, line.notes, bad))
      return err = "expected notes such as \"C4 E4:2 G4+B4 -\", got \"" + bad + "\"", false;
    out = std::move(line);
    return true;
  }
  // Writes the authored text back; the frequencies are derived from it and need no place in the
  // JSON.
  static Json encode(const NoteLine& v, EncodeContext&) { return v.text; }
};

namespace {

// Stream formatting drops trailing zeros, so a limit of 0.05 reads "0.05" in messages where
// std::to_string would give "0.050000".
std::string shortNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The range rule of a number field (or of an optional one, when present).
template <class N>
auto between(N min, N max) {
  // The returned check is generic, so the same rule serves plain fields and optional ones; the
  // requires tests pick the right branch at compile time.
  return [min, max](const auto& value, std::string& err) {
    if constexpr (requires { value.has_value(); }) {
      // An absent optional passes, leaving its default to be resolved where the field is used.
      if (!value) return true;
    }
    const double v = static_cast<double>([&] {
      if constexpr (requires { value.has_value(); })
        return *value;
      else
        return value;
    }());
    // Both limits are inclusive. NaN fails both comparisons and is refused.
    if (v >= static_cast<double>(min) && v <= static_cast<double>(max)) return true;
    // The wording follows the type of the limits, not of the field: between(3, 24) asks for "a
    // whole number from 3 to 24", while between(0.f, 1.f) asks for "a number".
    err = "expected " + std::string(std::is_integral_v<N> ? "a whole number" : "a number") + " from " +
          shortNumber(static_cast<double>(min)) + " to " + shortNumber(static_cast<double>(max)) + ", got " +
          shortNumber(v);
    return false;
  };
}

// Colour channels stay in 0..1: there is nothing brighter than white to draw.
bool unitColor(const Color& c, std::string& err) {
  // Alpha is held to the same range as the colour channels, and the negated test refuses NaN as
  // well.
  for (float v : {c.r, c.g, c.b, c.a})
    if (!(v >= 0 && v <= 1)) return err = "expected colour channels from 0 to 1, got " + shortNumber(v), false;
  return true;
}
bool unitColorIfSet(const std::optional<Color>& c, std::string& err) { return !c || unitColor(*c, err); }

// The sprite's own layer fields belong to its base record.
template <class R, class M>
M R::*member(M SpriteLayerDef::*m) {
  // A pointer to a base class member converts implicitly to a pointer to a member of the derived
  // class. This lets a table for SpriteDef name fields declared in SpriteLayerDef.
  return m;
}

// Shared by SpriteLayerDef and SpriteDef, so a sprite's own layer and its listed layers take the
// same keys and limits. A field added here becomes available in both.
template <class R>
void describeLayer(RecordBuilder<R>& t) {
  t.field("shape", member<R>(&SpriteLayerDef::shape))
      .field("rect", member<R>(&SpriteLayerDef::rect))
      .field("inset", member<R>(&SpriteLayerDef::inset), between(-1e4f, 1e4f))
      .field("color", member<R>(&SpriteLayerDef::color), unitColor)
      .field("alpha", member<R>(&SpriteLayerDef::alpha), between(0.f, 1.f))
      .field("rotation", member<R>(&SpriteLayerDef::rotation), between(-3600.f, 3600.f))
      .field("softness", member<R>(&SpriteLayerDef::softness), between(0.f, 1e3f))
      .field("gradient", member<R>(&SpriteLayerDef::gradient))
      .field("outline", member<R>(&SpriteLayerDef::outline))
      .field("shadow", member<R>(&SpriteLayerDef::shadow))
      .field("radius", member<R>(&SpriteLayerDef::radius), between(0.f, 1e4f))
      .field("points", member<R>(&SpriteLayerDef::points), between(3, 24))
      .field("inner", member<R>(&SpriteLayerDef::inner), between(0.05f, 1.f))
      .field("text", member<R>(&SpriteLayerDef::text))
      .field("bold", member<R>(&SpriteLayerDef::bold))
      .field("thickness", member<R>(&SpriteLayerDef::thickness), between(0.f, 1e4f));
}

// Definitions name no objects or other assets.
class NoReferences : public DecodeContext {
 public:
  SceneObject* resolveObject(const Json&, std::string& error) override {
    // The comma expression sets the message and then returns null.
    return error = "asset definitions cannot name objects", nullptr;
  }
  const Asset* resolveAsset(std::string_view, const Json&, std::string& error) override {
    return error = "asset definitions cannot name other assets", nullptr;
  }
};

template <class T>
bool decodeRecord(const Json& def, T& out, std::string& error) {
  NoReferences none;
  // Starts from the record's defaults, so keys missing from the JSON do not pick up values that
  // `out` held before. `out` is assigned only after success.
  T value;
  if (!Codec<T>::decode(def, value, none, error)) return false;
  out = std::move(value);
  return true;
}

}  // namespace

void GradientDef::describe(RecordBuilder<GradientDef>& t) {
  t.field("to", &GradientDef::to, unitColorIfSet).field("direction", &GradientDef::direction);
}

void OutlineDef::describe(RecordBuilder<OutlineDef>& t) {
  t.field("color", &OutlineDef::color, unitColorIfSet).field("width", &OutlineDef::width, between(0.f, 1e4f));
}

void ShadowDef::describe(RecordBuilder<ShadowDef>& t) {
  t.field("color", &ShadowDef::color, unitColor)
      .field("offset", &ShadowDef::offset)
      .field("blur", &ShadowDef::blur, between(0.f, 1e3f));
}

void SpriteLayerDef::describe(RecordBuilder<SpriteLayerDef>& t) { describeLayer(t); }

void SpriteDef::describe(RecordBuilder<SpriteDef>& t) {
  describeLayer(t);
  // Width is checked first and stops the check if it fails, so [0, 0] reports one error: "expected
  // a number from 1 to 10000, got 0".
  t.field("size", &SpriteDef::size,
          [](const Vec2& s, std::string& err) { return between(1.f, 1e4f)(s.x, err) && between(1.f, 1e4f)(s.y, err); })
      .field("border", &SpriteDef::border)
      .field("layers", &SpriteDef::layers);
}

void ClipDef::describe(RecordBuilder<ClipDef>& t) {
  // The lower limit on tempo also keeps the division in seconds() well defined: a beat lasts from
  // 0.06 s at 1000 to 3 s at 20.
  t.field("wave", &ClipDef::wave)
      .field("volume", &ClipDef::volume, between(0.f, 1.f))
      .field("length", &ClipDef::length, between(0.001f, 600.f))
      .field("freq", &ClipDef::freq, between(1.f, 20000.f))
      .field("freqEnd", &ClipDef::freqEnd, between(1.f, 20000.f))
      .field("attack", &ClipDef::attack, between(0.f, 60.f))
      .field("decay", &ClipDef::decay, between(0.f, 600.f))
      .field("sustain", &ClipDef::sustain, between(0.f, 1.f))
      .field("release", &ClipDef::release, between(0.f, 60.f))
      .field("tempo", &ClipDef::tempo, between(20.f, 1000.f))
      .field("notes", &ClipDef::notes)
      .field("bass", &ClipDef::bass)
      .field("instrument", &ClipDef::instrument)
      .field("bassWave", &ClipDef::bassWave);
}

void TextureDef::describe(RecordBuilder<TextureDef>& t) {
  t.field("color", &TextureDef::color, unitColor)
      .field("pattern", &TextureDef::pattern)
      .field("color2", &TextureDef::color2, unitColorIfSet)
      .field("size", &TextureDef::size, between(2, 1024))
      .field("count", &TextureDef::count, between(1, 256))
      .field("width", &TextureDef::width, between(0.01f, 0.99f))
      .field("direction", &TextureDef::direction)
      .field("filter", &TextureDef::filter)
      .field("repeat", &TextureDef::repeat, [](const Vec2& r, std::string& err) {
        // Zero is excluded here, whereas between() would include its lower limit.
        if (r.x > 0 && r.y > 0 && r.x <= 256 && r.y <= 256) return true;
        return err = "expected [u, v] above 0 and up to 256", false;
      });
}

double NoteLine::beats() const {
  double b = 0;
  // Chords and rests count like single notes: "C4 E4:2 G4+B4 -" is 1 + 2 + 1 + 1 = 5 beats.
  for (const Note& n : notes) b += n.beats;
  return b;
}

float ClipDef::seconds() const {
  // An authored length wins for every wave, music included.
  if (length) return *length;
  if (wave != ClipWave::Music) return 0.25f;
  // Without a length a tune lasts exactly its notes, so it loops seamlessly.
  const double natural = std::max(notes.beats(), bass.beats()) * (60.0 / tempo);
  // The longer of melody and bass decides: 5 beats at tempo 120 last 5 * 0.5 = 2.5 s. The floor of
  // 0.05 s gives a tune without notes a length above zero.
  return static_cast<float>(std::max(natural, 0.05));
}

double noteFrequency(const std::string& note) {
  // Rests are matched before the length test, which would refuse them as too short.
  if (note == "-" || note == "R" || note == "r") return 0;
  if (note.size() < 2) return -1;
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // The cast matters because toupper is undefined for negative char values. Lower-case letters are
  // accepted, so "bb3" is B flat 3: the first b is the letter, the second the flat.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int semi = kSemis[letter - 'A'];
  std::size_t i = 1;
  // An accidental may step outside the octave, and the sum below carries it over: "Cb4" gives 59,
  // the same as B3, and "B#3" gives 60, the same as C4.
  if (note[i] == '#')
    semi += 1, ++i;
  else if (note[i] == 'b')
    semi -= 1, ++i;
  // A letter with an accidental but no octave, such as "F#", is unreadable.
  if (i >= note.size()) return -1;
  int octave = 0;
  bool negative = false;
  if (note[i] == '-') negative = true, ++i;
  if (i >= note.size()) return -1;
  for (; i < note.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
    octave = octave * 10 + (note[i] - '0');
    if (octave > 9) return -1;  // before it can grow past an int
  }
  if (negative) octave = -octave;
  if (octave < 0 || octave > 9) return -1;
  // MIDI numbering, where C4 is (4 + 1) * 12 + 0 = 60 and A4 is 69. Each semitone multiplies the
  // frequency by the twelfth root of 2, so A4 is 440 Hz and C4 about 261.63 Hz.
  const int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The type of `out` selects the overload, which lets the template in assets.cpp call one name for
// each kind of record.
bool decodeAssetDef(const Json& def, SpriteDef& out, std::string& error) { return decodeRecord(def, out, error); }
bool decodeAssetDef(const Json& def, ClipDef& out, std::string& error) { return decodeRecord(def, out, error); }
bool decodeAssetDef(const Json& def, TextureDef& out, std::string& error) { return decodeRecord(def, out, error); }

}  // namespace engine
