#pragma once
// The desktop player: an SDL2 window (portrait 9:16, resizable; filled from
// 9:16 to 9:20, letterboxed beyond; high-DPI aware) that samples mouse, touch and keys, draws the world and
// the interface, plays sound and writes screenshots.
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_preload.h"
#include "platform/sdl/impact_effects.h"
#include "platform/sdl/particle_field.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/ui_view.h"
#include "platform/sdl/world_view.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform {

class AudioPlayer;
class TextRenderer;
class TextureCache;

class WindowBackend : public engine::Backend {
 public:
  // Use createWindowBackend(); this leaves `ok()` false with `error` set on failure.
  WindowBackend(const WindowOptions& options, std::string& error);
  ~WindowBackend() override;
  bool ok() const { return renderer_ != nullptr; }

  const char* name() const override { return "sdl"; }
  engine::InputSample sampleInput() override;
  void render(engine::Engine& engine) override;
  float frameSeconds() override;
  void impact(const engine::Impact& i) override { impact_.start(i); }
  bool closeRequested() override { return closeRequested_; }

  void playOneShot(const engine::AudioClip& clip, const engine::Vec3& position, float volume) override;
  void sourcePlay(std::uint64_t sourceId, const engine::AudioClip& clip, float volume, bool loop) override;
  void sourceStop(std::uint64_t sourceId) override;
  void sourceVolume(std::uint64_t sourceId, float volume) override;
  void setAudioPaused(bool paused) override;
  void openUrl(const std::string& url) override;
  void vibrate(float seconds) override;
  void scriptPointer(bool held) override;
  void scriptPointerPosition(const engine::Vec2& canvasPoint) override;
  void scriptBack() override { pointer_.pressBack(); }
  bool screenshot(const std::string& file, std::string& error) override;
  std::string renderStats() const override;

  // For the bench: draws the engine's current state without presenting or advancing anything.
  void drawOnly(engine::Engine& engine);
  std::size_t lastTriangleCount() const { return lastTriangles_; }
  // Whether the last frame drew its plain triangles from the atlas too.
  bool lastWorldFromAtlas() const { return lastFromAtlas_; }

 private:
  void drawFrame(engine::Engine& engine);
  void submit(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t count);
  // `fillsOutput`: the picture covers the whole output, so the background is a plain clear.
  void drawWorld(engine::Engine& engine, const Viewport& vp, bool fillsOutput);
  void drawInterface(engine::Engine& engine, const Viewport& vp);
  void drawText(const UiCommand& cmd, const Viewport& vp);
  Viewport viewport() const;
  engine::Vec2 toCanvas(float windowX, float windowY, bool& inside) const;
  engine::Vec3 shakeOffset(const engine::Engine& engine) const;
  void drawFlash(const Viewport& vp);
  void report(const std::string& line);

  // Measured under Mesa's software renderer, in microseconds of this thread:
  // a switch between plain and textured runs, and drawing one plain
  // triangle from the atlas instead of without a texture.
  static constexpr double kSwitchCost = 5.0, kPlainAsTextured = 0.12;

  WindowOptions options_;
  std::unique_ptr<GlPreload> glPreload_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<AudioPlayer> audio_;
  ParticleField particles_;
  WorldView worldView_;
  UiView uiView_;
  WorldFrame worldFrame_;
  std::vector<UiCommand> uiCommands_;
  std::vector<const engine::Sprite*> preparing_;  // the sprites of this frame's interface
  std::vector<SDL_Vertex> vertices_;
  std::size_t lastTriangles_ = 0;
  bool lastFromAtlas_ = false;
  struct DrawingTotals {
    long frames = 0;
    double cpuSeconds = 0, slowest = 0;
    std::size_t triangles = 0, mostTriangles = 0;
    void add(double cpu, std::size_t tris) {
      ++frames;
      cpuSeconds += cpu;
      slowest = std::max(slowest, cpu);
      triangles += tris;
      mostTriangles = std::max(mostTriangles, tris);
    }
  } drawing_;                         // this thread's CPU in render(), for --stats
  engine::Engine* engine_ = nullptr;  // the engine last drawn, for screenshots and log lines

  // Input: real devices, or the driver's script once it has spoken.
  engine::PointerTracker pointer_;
  long long fingerId_ = -1;
  bool scripted_ = false;
  bool closeRequested_ = false;

  // Timing: frames are paced to the display when vsync does not hold them.
  unsigned long long lastFrameCounter_ = 0;
  double refreshSeconds_ = 1.0 / 60.0;

  float shakeLeft_ = 0, shakeTotal_ = 0;
  // Openers that exited unsuccessfully, counted on their waiting threads and
  // told to the game on the next frame (shared: a thread may outlive us).
  std::shared_ptr<std::atomic<int>> failedOpeners_ = std::make_shared<std::atomic<int>>(0);
  float fittedCanvasHeight_ = kCanvasHeight;  // what the canvases were last laid out at
  void linkFailed();
  ImpactEffects impact_;
};

}  // namespace platform
