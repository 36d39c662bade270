// [SDL] The window backend in this process on SDL's dummy video driver:
// what it draws lands where it should in the screenshot, scripted input
// reaches the interface, refused addresses stay refused, the desktop
// vibration shakes the picture, and sound calls are safe without a device.
#include "platform/sdl/window_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/engine_fixture.h"
#include "common/temp_folder.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/ui.h"
#include "platform/png_reader.h"
#include "platform/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;

const char* kScene = R"({"objects": [
  {"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
  {"id": "cube", "name": "Cube", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "color": "#ff0000", "emissive": true}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"id": "btn", "name": "Btn", "position": [-200, 400, 0],
                 "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image", "color": "#00ff00"}, {"type": "Button"}]}]}
]})";

class WindowBackendTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    oldDriver_ = old ? old : "";
    // The dummy driver draws into memory: no display server, and nothing
    // that outlives the test (the offscreen one keeps EGL allocations).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL's own renderer: no GL driver is loaded and unloaded per test.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    platform::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto b = platform::createWindowBackend(o, error);
    if (!b) GTEST_SKIP() << "no SDL video here: " << error;
    window = static_cast<platform::WindowBackend*>(b.get());
    engine.setBackend(std::move(b));
    backend = nullptr;  // the fixture's headless backend is gone
    addScene("w", kScene);
    ASSERT_TRUE(start());
    engine.runFrame(1.f / 60.f);
  }
  void TearDown() override {
    if (oldDriver_.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  platform::PixelImage shot(const std::string& name) {
    const fs::path f = folder_ / name;
    std::string error;
    EXPECT_TRUE(engine.backend().screenshot(f.string(), error)) << error;
    platform::PixelImage im;
    EXPECT_TRUE(testing_support::readPngFile(f.string(), im, error)) << error;
    return im;
  }
  platform::WindowBackend* window = nullptr;

 private:
  std::string oldDriver_;
  testing_support::TempFolder folder_{"sb-window"};
};

TEST_F(WindowBackendTest, TheScreenshotShowsTheWorldUnderTheInterface) {
  const platform::PixelImage im = shot("a.png");
  ASSERT_EQ(im.width, 540);
  ASSERT_EQ(im.height, 960);
  const std::uint8_t* centre = im.at(270, 480);
  EXPECT_GT(centre[0], 200);  // the cube, unlit red
  EXPECT_LT(centre[1], 40);
  const std::uint8_t* button = im.at(70, 80);  // canvas (70, 880): the button, top left
  EXPECT_GT(button[1], 200);
  EXPECT_LT(button[0], 40);
  const std::uint8_t* empty = im.at(500, 900);
  EXPECT_LT(empty[0] + empty[1] + empty[2], 30);  // the camera's black background
}

// A page's sprites are painted side by side on its first frame; one that
// writes text is painted with the font all the same.
TEST_F(WindowBackendTest, APagesSpritesAreAllPaintedOnItsFirstFrame) {
  engine.assets().add("sprite", "red", {{"shape", "rect"}, {"color", "#ff0000"}, {"size", {100, 100}}});
  engine.assets().add("sprite", "blue", {{"shape", "circle"}, {"color", "#0000ff"}, {"size", {100, 100}}});
  engine.assets().add("sprite", "sign",
                      {{"shape", "rect"},
                       {"color", "#000000"},
                       {"size", {100, 100}},
                       {"layers", {{{"shape", "text"}, {"text", "W"}, {"color", "#ffffff"}}}}});
  addScene("page", R"({"objects": [
    {"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "r", "name": "R", "position": [-150, 0, 0], "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image", "sprite": "red"}]},
      {"id": "b", "name": "B", "position": [0, 0, 0], "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image", "sprite": "blue"}]},
      {"id": "s", "name": "S", "position": [150, 0, 0], "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image", "sprite": "sign"}]}]}
  ]})");
  ASSERT_TRUE(start(1));
  engine.runFrame(1.f / 60.f);
  const platform::PixelImage im = shot("page.png");
  const std::uint8_t* red = im.at(120, 480);
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[2], 40);
  const std::uint8_t* blue = im.at(270, 480);
  EXPECT_GT(blue[2], 200);
  EXPECT_LT(blue[0], 40);
  int lit = 0;  // the white letter on the black sign
  for (int y = 440; y < 520; ++y)
    for (int x = 380; x < 460; ++x)
      if (im.at(x, y)[0] > 200 && im.at(x, y)[1] > 200) ++lit;
  EXPECT_GT(lit, 50);
}

// World textures come from one shared atlas. A frame with many plain
// triangles keeps them untextured; one with few draws them from the atlas's
// white block too. Either way the picture is the same: the checker on the
// panel and the plain colour of the other shape.
TEST_F(WindowBackendTest, TexturedAndPlainShapesLookTheSameEitherWayTheFrameIsDrawn) {
  engine.assets().add("texture", "chk", {{"pattern", "checker"}, {"color", "#ff0000"}, {"color2", "#0000ff"}});
  struct Case {
    const char* plainShape;
    float plainScale;
    bool fromAtlas;
  };
  const Case cases[] = {{"Sphere", 1.f, false}, {"Cube", 0.5f, true}};
  for (const Case& c : cases) {
    const std::string scene = std::string(R"({"objects": [
      {"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"id": "panel", "name": "Panel", "position": [1.2, 0, 6], "scale": [2, 2, 0.1],
       "components": [{"type": "MeshRenderer", "shape": "Cube", "color": "#ffffff", "emissive": true, "mainTexture": "chk"}]},
      {"id": "plain", "name": "Plain", "position": [-0.6, 0, 3], "scale": [)") +
                              std::to_string(c.plainScale) + ", " + std::to_string(c.plainScale) + ", " +
                              std::to_string(c.plainScale) + R"(],
       "components": [{"type": "MeshRenderer", "shape": ")" +
                              c.plainShape + R"(", "color": "#00ff00", "emissive": true}]}]})";
    addScene(std::string("tex") + c.plainShape, scene);
    ASSERT_TRUE(start(static_cast<int>(&c - cases) + 1)) << c.plainShape;
    engine.runFrame(1.f / 60.f);
    EXPECT_EQ(window->lastWorldFromAtlas(), c.fromAtlas) << c.plainShape;
    const platform::PixelImage im = shot(std::string(c.plainShape) + ".png");
    const std::uint8_t* plain = im.at(104, 480);
    EXPECT_GT(plain[1], 200) << c.plainShape;
    EXPECT_LT(plain[0] + plain[2], 40) << c.plainShape;
    int red = 0, blue = 0;
    for (int y = 380; y < 580; y += 2)
      for (int x = 330; x < 530; x += 2) {
        const std::uint8_t* p = im.at(x, y);
        red += p[0] > 200 && p[1] < 40 && p[2] < 40;
        blue += p[2] > 200 && p[0] < 40 && p[1] < 40;
      }
    EXPECT_GT(red, 2000) << c.plainShape;  // of 10,000 samples, about half each
    EXPECT_GT(blue, 2000) << c.plainShape;
  }
}

TEST_F(WindowBackendTest, ScriptedPointerReachesTheInterface) {
  int clicks = 0;
  component<engine::Button>("Btn")->onClick.addListener([&](const std::vector<engine::Json>&) { ++clicks; });
  window->scriptPointerPosition({70, 880});
  window->scriptPointer(true);
  engine.runFrame(1.f / 60.f);
  EXPECT_TRUE(engine.input().pointerHeld);
  window->scriptPointer(false);
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowBackendTest, OnlyWebAndStoreAddressesLeaveTheGame) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "xdg-open; rm -rf /", ""}) {
    const std::size_t before = engine.log().lines().size();
    window->openUrl(url);
    ASSERT_EQ(engine.log().lines().size(), before + 1) << url;
    EXPECT_NE(engine.log().lines().back().find("refused"), std::string::npos) << url;
  }
}

TEST_F(WindowBackendTest, VibrationShakesThePictureForItsLength) {
  const platform::PixelImage still = shot("still.png");
  window->vibrate(0.25f);
  engine.runFrame(1.f / 60.f);
  const platform::PixelImage shaking = shot("shaking.png");
  EXPECT_NE(still.pixels, shaking.pixels);
  for (int i = 0; i < 20; ++i) engine.runFrame(1.f / 60.f);
  EXPECT_EQ(still.pixels, shot("after.png").pixels);
}

TEST_F(WindowBackendTest, SoundCallsAreSafeWithOrWithoutADevice) {
  engine.assets().add("clip", "beep", {{"wave", "sine"}, {"freq", 440}, {"length", 0.05}});
  const auto* beep = engine.assets().get<engine::AudioClip>("beep");
  engine.audio().setPaused(true);
  window->playOneShot(*beep, {}, 1);
  window->sourcePlay(7, *beep, 0.5f, true);
  window->sourceVolume(7, 0.2f);
  window->sourceStop(7);
  window->sourceStop(99);  // never played
  engine.audio().setPaused(false);
  window->playOneShot(*beep, {}, 1);
  engine.runFrame(1.f / 60.f);
  // A bad clip never reaches the device: its definition is refused when it is added.
  std::string refused;
  EXPECT_EQ(engine.assets().add("clip", "bad", {{"wave", "organ"}}, refused), nullptr);
  EXPECT_NE(refused.find(".wave"), std::string::npos) << refused;
}

}  // namespace
