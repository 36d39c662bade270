// [Render] The software 3D pass without a window: what is drawn and what is
// not, culling, the painter's order, texture tiles and scrolling, clipping at
// the near plane, the moving camera and particles in the shared sort.
#include "platform/sdl/world_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/engine_fixture.h"
#include "engine/assets.h"
#include "engine/content.h"
#include "engine/render.h"
#include "platform/sdl/particle_field.h"

namespace {

using platform::DrawTriangle;

// Tests load a world with scene(), then alternate edits and draw(). The view and the particle
// field live as long as the test, so particles started before one draw carry on into the next.
class WorldViewTest : public testing_support::EngineTest {
 protected:
  // A camera at the origin looking along +z, plus `objects` (JSON list items).
  void scene(const std::string& objects,
             const std::string& camera = R"("components": [{"type": "Camera", "fieldOfView": 60}])") {
    // The camera argument replaces the whole components entry, so it must include that key. The
    // comma before the objects is added only when there are some, which keeps the JSON valid for
    // an empty list.
    addScene("w", R"({"objects": [{"id": "cam", "name": "Cam", "tag": "MainCamera", )" + camera + "}" +
                      (objects.empty() ? "" : ", " + objects) + "]}");
    ASSERT_TRUE(start());
    step();
  }
  // Each call first ages the particles by a sixtieth of a second, so drawing twice is not free of
  // side effects. Transforms, materials and component flags are read at the call, without a step
  // in between. The shake is handed to the view apart from the camera's transform.
  platform::WorldFrame draw(engine::Vec3 shake = {}) {
    platform::WorldFrame f;
    particles.update(engine.world(), 1.f / 60.f);
    view.build(
        engine.world(), particles, {}, shake,
        [](const engine::Texture&) {
          return engine::Vec2{1, 1};
        },
        f);
    return f;
  }
  // Plain mean of the triangle corners, not weighted by area; a corner shared by several triangles
  // counts once for each. The frame must hold at least one triangle, since an empty one divides
  // zero by zero.
  static engine::Vec2 centre(const platform::WorldFrame& f) {
    float x = 0, y = 0;
    for (const DrawTriangle& t : f.triangles)
      for (const auto& v : t.v) x += v.x, y += v.y;
    const float n = static_cast<float>(f.triangles.size() * 3);
    return {x / n, y / n};
  }
  platform::WorldView view;
  platform::ParticleField particles;
};

TEST_F(WorldViewTest, OnlyVisibleRenderersOfTheWindowCameraAreDrawn) {
  scene(
      R"({"id": "a", "name": "Shown", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "shape": "Sphere"}]},
           {"id": "b", "name": "Off", "position": [1, 0, 5], "components": [{"type": "MeshRenderer", "enabled": false}]},
           {"id": "c", "name": "Asleep", "active": false, "position": [-1, 0, 5], "components": [{"type": "MeshRenderer"}]},
           {"id": "d", "name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshRenderer"}]})");
  const auto f = draw();
  ASSERT_TRUE(f.hasCamera);
  // Baseline for the next comparison. The lower bound of 20 shows that the sphere itself was
  // drawn.
  const std::size_t sphereOnly = f.triangles.size();
  EXPECT_GT(sphereOnly, 20u);
  // Enabling the second renderer must raise the count, which shows that the flag alone had kept it
  // out.
  find("Off")->getComponent<engine::MeshRenderer>()->setEnabled(true);
  EXPECT_GT(draw().triangles.size(), sphereOnly);
  find("Shown")->setActive(false);
  find("Off")->setActive(false);
  // Asleep and Behind are all that is left in the scene, so an empty frame proves that neither an
  // inactive object nor one behind the camera adds triangles.
  EXPECT_TRUE(draw().triangles.empty());
}

// The MainCamera tag is not enough: a camera with a target texture does not count as the window's,
// so the frame reports no camera and stays without triangles even with a ball straight ahead.
TEST_F(WorldViewTest, ACameraThatDrawsIntoATextureShowsNothingInTheWindow) {
  scene(
      R"({"id": "a", "name": "Ball", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "shape": "Sphere"}]})",
      R"("components": [{"type": "Camera", "targetTexture": "normals", "backgroundColor": "#ff0000"}])");
  const auto f = draw();
  EXPECT_FALSE(f.hasCamera);
  EXPECT_TRUE(f.triangles.empty());
}

TEST_F(WorldViewTest, BackFacesAreCulledExceptOnTwoSidedQuads) {
  struct Case {
    const char* id;
    const char* shape;
    const char* position;
    const char* rotation;
    std::size_t triangles;
  };
  // Each visible face is two triangles. Head-on, perspective hides the cube's sides and leaves 2;
  // turned on two axes it shows three faces, so 6. The quad gives 2 from either side, while the
  // plane gives 0 from below and 2 once its upper side is turned to the camera.
  const Case cases[] = {
      {"cube: one face to the camera", "Cube", "[0, 0, 4]", "[0, 0, 0]", 2},
      {"cube turned: three faces", "Cube", "[0, 0, 4]", "[30, 40, 0]", 6},
      {"quad from the front", "Quad", "[0, 0, 4]", "[0, 0, 0]", 2},
      {"quad from behind", "Quad", "[0, 0, 4]", "[0, 180, 0]", 2},
      {"plane from below", "Plane", "[0, 0.6, 4]", "[0, 0, 0]", 0},
      {"plane turned up to us", "Plane", "[0, 0, 4]", "[-90, 0, 0]", 2},
  };
  for (const Case& c : cases) {
    // Small enough that no face is split.
    const std::string obj = std::string(R"({"id": "o", "name": "O", "scale": [0.8, 0.8, 0.8], "position": )") +
                            c.position + R"(, "rotation": )" + c.rotation +
                            R"(, "components": [{"type": "MeshRenderer", "shape": ")" + c.shape + R"("}]})";
    // Each case runs in its own engine, so the objects of one case cannot add to the triangle
    // count of the next.
    engine::Engine local;
    local.log().setEcho(false);
    local.content().addScene(
        {"w", "scenes/w.json",
         nlohmann::json::parse(
             R"({"objects": [{"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]}, )" +
             obj + "]}")});
    // The build list names the scene added above, and the 0 passed to loadSceneNow below is a
    // position in this list. Templates are built after the list is set and before the scene is
    // loaded.
    local.content().setBuildList({"w"});
    std::string error;
    ASSERT_TRUE(local.content().buildTemplates(local.world(), error)) << error;
    ASSERT_TRUE(local.loadSceneNow(0)) << c.id;
    local.runFrame(1.f / 60.f);
    platform::WorldFrame f;
    platform::ParticleField none;
    // None of these shapes has a texture, so no texture callback is given, and the particle field
    // is empty. The count therefore comes from the mesh alone.
    view.build(local.world(), none, {}, {}, nullptr, f);
    EXPECT_EQ(f.triangles.size(), c.triangles) << c.id;
  }
}

TEST_F(WorldViewTest, FarThingsArePaintedFirst) {
  scene(
      R"({"id": "near", "name": "Near", "position": [0.3, 0, 4], "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": "#0000ff"}]},
           {"id": "far", "name": "Far", "position": [0, 0, 9], "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": "#ff0000"}]})");
  const auto f = draw();
  // Depth may stay level but must not rise from one triangle to the next, so the comparison
  // accepts equal neighbours.
  for (std::size_t i = 1; i < f.triangles.size(); ++i) ASSERT_GE(f.triangles[i - 1].depth, f.triangles[i].depth) << i;
  // Lit red and lit blue: the reddest triangle comes before the bluest.
  EXPECT_GT(f.triangles.front().v[0].color.r, f.triangles.front().v[0].color.b);
  // The last triangle is painted on top, so it has to belong to the near blue sphere.
  EXPECT_GT(f.triangles.back().v[0].color.b, f.triangles.back().v[0].color.r);
}

// Faces at the same depth keep the scene's order: what comes later paints over.
TEST_F(WorldViewTest, EqualDepthsKeepTheSceneOrder) {
  scene(
      R"({"id": "under", "name": "Under", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "shape": "Quad", "color": "#ff0000", "emissive": true}]},
           {"id": "over", "name": "Over", "position": [0, 0, 4], "components": [{"type": "MeshRenderer", "shape": "Quad", "color": "#0000ff", "emissive": true}]})");
  const auto f = draw();
  ASSERT_FALSE(f.triangles.empty());
  // Every red triangle must come before the first blue one. An interleaved order of red, blue,
  // red, blue would give lastRed 2 and firstBlue 1, and fail. Emissive materials keep lighting
  // from pulling the colours towards the 0.5 threshold.
  std::size_t lastRed = 0, firstBlue = f.triangles.size();
  for (std::size_t i = 0; i < f.triangles.size(); ++i) {
    if (f.triangles[i].v[0].color.r > 0.5f) lastRed = i;
    if (f.triangles[i].v[0].color.b > 0.5f) firstBlue = std::min(firstBlue, i);
  }
  EXPECT_LT(lastRed, firstBlue);
}

TEST_F(WorldViewTest, TexturesScrollByTheirOffsetAndNeverNeedToWrap) {
  engine.assets().add("texture", "belt", {{"pattern", "stripes"}});
  scene(
      R"({"id": "q", "name": "Belt", "position": [0, 0, 3], "components": [{"type": "MeshRenderer", "shape": "Quad", "mainTexture": "belt"}]})");
  // Allows a rounding error of 0.0001 at either end. An empty frame returns false, so a belt that
  // was not drawn cannot pass as being in range.
  auto uvsInRange = [](const platform::WorldFrame& f) {
    for (const DrawTriangle& t : f.triangles)
      for (const auto& v : t.v)
        if (v.u < -1e-4f || v.u > 1 + 1e-4f || v.v < -1e-4f || v.v > 1 + 1e-4f) return false;
    return !f.triangles.empty();
  };
  const auto plain = draw();
  ASSERT_TRUE(uvsInRange(plain));
  ASSERT_NE(plain.triangles.front().texture, nullptr);
  auto& m = find("Belt")->getComponent<engine::MeshRenderer>()->editableMaterial();
  // A quarter tile moves u from 0..1 to 0.25..1.25. Cut at 1, that leaves one piece from 0.25 to 1
  // and another from 0 to 0.25 once its whole tile is taken off.
  m.setTextureOffset("_MainTex", {0.25f, 0});
  const auto scrolled = draw();
  // The face now spans two tiles of the texture: cut at the seam, each piece inside 0..1.
  EXPECT_TRUE(uvsInRange(scrolled));
  EXPECT_GT(scrolled.triangles.size(), plain.triangles.size());
  // A whole-tile offset looks the same as none.
  m.setTextureOffset("_MainTex", {3, -2});
  // Here u runs from 3 to 4 and v from -2 to -1, so the face still lies within a single tile and
  // needs no cut.
  EXPECT_EQ(draw().triangles.size(), plain.triangles.size());
}

TEST_F(WorldViewTest, GeometryThroughTheNearPlaneIsClippedNotFlung) {
  scene(
      R"({"id": "f", "name": "Floor", "position": [0, -1, 10], "scale": [6, 1, 30], "components": [{"type": "MeshRenderer", "shape": "Plane"}]})");
  const auto f = draw();
  ASSERT_FALSE(f.triangles.empty());
  for (const DrawTriangle& t : f.triangles)
    for (const auto& v : t.v) {
      // Projection divides by depth, so a corner left at or near the eye would become infinite or
      // land far away. The limit of 5000 is loose next to a 960 high output; it catches flung
      // corners, not ones slightly off screen.
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
      EXPECT_LT(std::fabs(v.y), 5000.f);
    }
  // Long faces are split, so the floor is many small pieces.
  EXPECT_GT(f.triangles.size(), 100u);
}

TEST_F(WorldViewTest, TheCameraMovesAndTheShakeMovesTheEye) {
  scene(
      R"({"id": "a", "name": "Ball", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "shape": "Sphere"}]})");
  const engine::Vec2 before = centre(draw());
  // 270 is half the 540 wide output: a ball straight ahead shows in the middle.
  EXPECT_NEAR(before.x, 270, 2);
  find("Cam")->transform().setPosition({1, 0, 0});
  const engine::Vec2 moved = centre(draw());
  EXPECT_LT(moved.x, before.x - 20);  // the camera went right: the ball shows further left
  // Each move is undone before the next, so position, turn and shake are all compared with the
  // same starting picture.
  find("Cam")->transform().setPosition({0, 0, 0});
  find("Cam")->transform().setLocalEulerAngles({0, 20, 0});
  EXPECT_LT(centre(draw()).x, before.x - 20);  // turned right
  find("Cam")->transform().setLocalEulerAngles({0, 0, 0});
  // Output y grows downwards, so a ball that drops on screen has the larger y.
  EXPECT_GT(centre(draw({0, 0.2f, 0})).y, before.y + 5);  // eye up: the ball drops on screen
}

TEST_F(WorldViewTest, ParticlesShareTheSortAndFade) {
  scene(
      R"({"id": "p", "name": "Splash", "position": [0, 0, 6], "components": [{"type": "ParticleSystem", "burstCount": 12,
             "speed": 0, "gravity": 0, "lifetime": 0.5, "size": 0.3}]})");
  // The system has not been played yet, so this draw must stay empty.
  EXPECT_TRUE(draw().triangles.empty());
  find("Splash")->getComponent<engine::ParticleSystem>()->Play();
  const auto f = draw();
  // draw() has aged the burst by one sixtieth of a second, well within its lifetime of 0.5, so all
  // 12 particles are still alive. With no speed or gravity they stay in front of the camera.
  EXPECT_EQ(particles.liveCount(), 12u);
  EXPECT_FALSE(f.triangles.empty());
  // Sixty updates make a full second, twice the lifetime. They go straight to the particle field,
  // because ageing needs no drawing.
  for (int i = 0; i < 60; ++i) particles.update(engine.world(), 1.f / 60.f);
  EXPECT_EQ(particles.liveCount(), 0u);
}

}  // namespace
