// The names the content format is written in: every component type a scene
// or template may name, and every asset kind. A C++ rename must not move
// them; a new or dropped name is a change of the format and shows up here
// (the message lists what is registered now).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/reflect_table.h"

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
  return out;
}

TEST(RegisteredNames, ComponentTypesAreExactlyTheContentNames) {
  // In registry order (byte order of the names).
  const std::vector<std::string> expected = {
      "AdInitializer",
      "Animator",
      "AttributionStarter",
      "AudioSource",
      "BeltAnim",
      "BeltObject",
      "BoxCollider",
      "Button",
      "ButtonTimerScript",
      "Camera",
      "CameraDepthTextureMode",
      "Canvas",
      "CanvasGroup",
      "CheckClaimButton",
      "CoinAnim",
      "Collider",
      "Countdown",
      "Crate",
      "CustomTween",
      "Destroy",
      "FPSDisplay",
      "FreeRewards",
      "GameManager",
      "GamePlayManager",
      "Graphic",
      "Image",
      "Label",
      "LevelManager",
      "Light",
      "LineRenderer",
      "LoadTheScene",
      "MeshRenderer",
      "MissionTracker",
      "Missions",
      "MissionsCoinPot",
      "MissionsFruits",
      "NormalsReplacementShader",
      "OnTriggerSound",
      "ParticleSystem",
      "PooledObjects",
      "PowerUp",
      "PushStarter",
      "RectTransform",
      "Rigidbody",
      "Selectable",
      "Settings",
      "ShaderGlobals",
      "SharedMaterial",
      "Shop",
      "SimulatedVideo",
      "Slider",
      "SoundManager",
      "SphereCollider",
      "SwitchPanels",
      "TabButton",
      "TabGroup",
      "TestAllExample",
      "Toggle",
      "TweenFadeGroup",
      "TweenFadeText",
      "TweenFader",
      "TweenFill",
      "TweenMove",
      "TweenRotate",
      "TweenScale",
      "UIManager",
      "Vibration1",
      "WaterBob",
      "_Card",
      "_CardGameManager",
      "lOADING",
      "laserScript",
  };
  // Components the tests themselves register; the game never names them.
  const std::set<std::string, std::less<>> testOnly = {"ContactProbe", "HoverProbe", "MotionProbe", "Probe"};
  std::vector<std::string> registered;
  for (const auto& [name, type] : engine::ComponentRegistry::all()) {
    if (!testOnly.contains(name)) registered.push_back(name);
    // The table answers to the name it is filed under: loading, the driver's
    // class lookups and button actions all compare against it.
    EXPECT_EQ(type->name(), name);
    EXPECT_EQ(engine::ComponentRegistry::find(name), type) << name;
  }
  EXPECT_EQ(registered, expected) << "registered now: " << joined(registered);
}

TEST(RegisteredNames, AssetKindsAreTheContentKinds) {
  const std::vector<std::string> kinds = {engine::Sprite::kKind, engine::AudioClip::kKind, engine::Texture::kKind,
                                          engine::Material::kKind, engine::AnimationClip::kKind};
  EXPECT_EQ(kinds, (std::vector<std::string>{"sprite", "clip", "texture", "material", "animation"}));
  for (const std::string& kind : kinds) EXPECT_TRUE(engine::Assets::isKnownKind(kind)) << kind;
  EXPECT_FALSE(engine::Assets::isKnownKind("sprites")) << "the group name is not a kind";
}

}  // namespace
