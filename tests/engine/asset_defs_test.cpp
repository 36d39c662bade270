// Sprite, clip and texture definitions as records: a bad field is refused with
// its path named, and the defaults that depend on other fields resolve the
// way the pictures and sounds were always made.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/asset_defs.h"
#include "engine/assets.h"

namespace {

using Json = nlohmann::json;

// Feeds JSON definitions of sprites, clips and textures to the asset store and the decoder, and
// checks what is refused and what is filled in. A refused definition returns null, explains itself
// in `error` and leaves the store as it was. Accepted ones are decoded into plain records whose
// methods work out the values that depend on other fields. Note names are checked on their own at
// the end, as frequencies.
TEST(AssetDefs, BadFieldsAreRefusedNamingTheField) {
  struct Case {
    const char* id;
    const char* kind;
    Json def;
    const char* want;
  };
  // The last column is a fragment of the message, not the whole of it. It mostly begins with the
  // field's path, such as ".layers[0].points", so a changed field name or limit has to be changed
  // here too.
  const Case cases[] = {
      {"unknown shape", "sprite", {{"shape", "blob"}}, ".shape: expected one of \"rect\", \"roundrect\""},
      {"colour word", "sprite", {{"shape", "rect"}, {"color", "red"}}, ".color: expected a colour"},
      {"broken hex", "sprite", {{"color", "#12345g"}}, ".color: expected a colour"},
      {"colour above one", "sprite", {{"color", {1.5, 0, 0}}}, ".color: expected colour channels from 0 to 1, got 1.5"},
      {"size text", "sprite", {{"shape", "rect"}, {"size", "big"}}, ".size: expected [x, y], got \"big\""},
      {"size out of range", "sprite", {{"size", {0, 10}}}, ".size: expected a number from 1 to 10000, got 0"},
      {"layers not a list", "sprite", {{"layers", 3}}, ".layers: expected an array"},
      {"bad layer field",
       "sprite",
       {{"layers", Json::array({{{"shape", "star"}, {"points", 1}}})}},
       ".layers[0].points: expected a whole number from 3 to 24, got 1"},
      {"gradient colour", "sprite", {{"gradient", {{"to", "blue"}}}}, ".gradient.to: expected a colour"},
      {"misspelt field", "sprite", {{"colour", "#ffffff"}}, "unknown field \"colour\""},
      {"border", "sprite", {{"border", {1, 2}}}, ".border: expected a number or [left, bottom, right, top]"},
      {"not an object", "sprite", Json::array({1, 2}), "expected an object"},
      {"wave", "clip", {{"wave", "organ"}}, ".wave: expected one of \"sine\", \"square\""},
      {"note",
       "clip",
       {{"wave", "music"}, {"notes", "C4 Q9 E4"}},
       ".notes: expected notes such as \"C4 E4:2 G4+B4 -\", got \"Q9\""},
      {"beats", "clip", {{"wave", "music"}, {"notes", "C4:0"}}, "got \"C4:0\""},
      {"huge octave", "clip", {{"wave", "music"}, {"bass", "C99999999999"}}, ".bass: expected notes"},
      {"instrument", "clip", {{"instrument", "noise"}}, ".instrument: expected one of \"sine\""},
      {"volume", "clip", {{"volume", 3}}, ".volume: expected a number from 0 to 1, got 3"},
      {"length", "clip", {{"length", "long"}}, ".length: expected a number"},
      {"pattern", "texture", {{"pattern", "zigzag"}}, ".pattern: expected one of \"plain\", \"stripes\""},
      {"repeat", "texture", {{"repeat", {0, 1}}}, ".repeat: expected [u, v] above 0 and up to 256"},
      {"texture size", "texture", {{"size", 5000}}, ".size: expected a whole number from 2 to 1024, got 5000"},
  };
  for (const Case& c : cases) {
    // A new store for each case, so a definition from an earlier row cannot be what find()
    // returns.
    engine::Assets assets;
    std::string error;
    EXPECT_EQ(assets.add(c.kind, "bad", c.def, error), nullptr) << c.id;
    EXPECT_NE(error.find(c.want), std::string::npos) << c.id << ": " << error;
    // The refusal must also leave nothing registered under the name, not just return null.
    EXPECT_EQ(assets.find(c.kind, "bad"), nullptr) << c.id;
  }
}

TEST(AssetDefs, ARefusedDefinitionKeepsTheOneBefore) {
  engine::Assets assets;
  std::string error;
  ASSERT_NE(assets.add("sprite", "panel", {{"size", {40, 20}}}, error), nullptr) << error;
  // The height of -1 is below the smallest allowed size of 1, so the 40 by 20 panel has to stay in
  // place, not be half replaced or removed.
  EXPECT_EQ(assets.add("sprite", "panel", {{"size", {40, -1}}}, error), nullptr);
  EXPECT_EQ(assets.get<engine::Sprite>("panel")->nativeSize(), (engine::Vec2{40, 20}));
}

TEST(AssetDefs, DefaultsThatDependOnOtherFields) {
  // Decodes without a store, since the defaults belong to the record. A decoding error is a
  // non-fatal failure, and the record is returned as far as it was filled.
  auto clip = [](const Json& j) {
    engine::ClipDef d;
    std::string error;
    EXPECT_TRUE(engine::decodeAssetDef(j, d, error)) << error;
    return d;
  };
  EXPECT_FLOAT_EQ(clip(Json::object()).seconds(), 0.25f);
  EXPECT_FLOAT_EQ(clip({{"length", 1.5}}).seconds(), 1.5f);
  // A tune without a length lasts its longer voice: four beats at 120 per minute.
  EXPECT_FLOAT_EQ(clip({{"wave", "music"}, {"notes", "C4 - E4:2"}, {"bass", "C2"}}).seconds(), 2.f);
  // A tune with no notes in either voice falls to 0.05 s, neither zero nor the 0.25 s of a plain
  // clip.
  EXPECT_FLOAT_EQ(clip({{"wave", "music"}}).seconds(), 0.05f);

  auto texture = [](const Json& j) {
    engine::TextureDef d;
    std::string error;
    EXPECT_TRUE(engine::decodeAssetDef(j, d, error)) << error;
    return d;
  };
  const engine::TextureDef plain = texture({{"color", "#ff0000"}});
  EXPECT_EQ(plain.cells(), 8);
  EXPECT_TRUE(plain.sharp());
  // No second colour is given, so it is derived from the first: red 1.0 becomes 0.7.
  EXPECT_FLOAT_EQ(plain.secondColor().r, 0.7f);
  const engine::TextureDef noise = texture({{"pattern", "noise"}});
  // The pattern decides both defaults: noise has 6 cells and a smooth look where plain has 8 and a
  // sharp one. An explicit filter overrides the second, as the last texture shows.
  EXPECT_EQ(noise.cells(), 6);
  EXPECT_FALSE(noise.sharp());
  EXPECT_TRUE(texture({{"pattern", "noise"}, {"filter", "sharp"}}).sharp());

  // One record takes three definitions in turn. A list of layers without a shape, even an empty
  // list, means the sprite draws nothing itself; naming a shape, or leaving out the layers, makes
  // it draw.
  engine::SpriteDef s;
  std::string error;
  ASSERT_TRUE(engine::decodeAssetDef(Json{{"layers", Json::array()}}, s, error)) << error;
  EXPECT_FALSE(s.drawsItself());  // only its layers, and there are none
  ASSERT_TRUE(engine::decodeAssetDef(Json{{"shape", "circle"}, {"layers", Json::array()}}, s, error)) << error;
  EXPECT_TRUE(s.drawsItself());
  ASSERT_TRUE(engine::decodeAssetDef(Json::object(), s, error)) << error;
  EXPECT_TRUE(s.drawsItself());
  EXPECT_EQ(s.size, (engine::Vec2{100, 100}));
}

TEST(AssetDefs, NoteNames) {
  struct Case {
    const char* note;
    double hz;  // < 0: unreadable
  };
  // Rests give 0 and unreadable names a negative number, so the two stay distinct. C4 lies nine
  // semitones below A4: 440 * 2^(-9/12) = 261.626. A#4 and Bb4 are the same pitch, lower case is
  // accepted, and a note without an octave is refused, as is an octave too large for an int.
  const Case cases[] = {{"A4", 440},    {"C4", 261.626}, {"A#4", 466.164}, {"Bb4", 466.164},    {"C-1", -1},
                        {"E2", 82.407}, {"-", 0},        {"R", 0},         {"H4", -1},          {"C", -1},
                        {"C10", -1},    {"c5", 523.251}, {"G#", -1},       {"C99999999999", -1}};
  for (const Case& c : cases) {
    const double got = engine::noteFrequency(c.note);
    // Just the sign is compared for unreadable names, so the exact negative value is not fixed by
    // this test.
    if (c.hz < 0) {
      EXPECT_LT(got, 0) << c.note;
    } else {
      EXPECT_NEAR(got, c.hz, 0.01) << c.note;
    }
  }
}

}  // namespace
