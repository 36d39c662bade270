// Sections: creation, input, timing, drawing (world, interface, text),
// screenshots, sound and the rest of the platform calls.
#include "platform/sdl/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "platform/sdl/audio_player.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/texture_cache.h"
#ifdef __EMSCRIPTEN__
#include "platform/sdl/page_calls.h"
#else
#include "platform/sdl/png_writer.h"
#include "platform/sdl/render_setup.h"
#endif

namespace platform {
namespace {

constexpr SDL_Color kBars{11, 12, 23, 255};  // around the 9:16 picture on wide windows
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

SDL_Color toSdl(const engine::Color& c) {
  // Rounds half up; every vertex of every frame passes here, so no library call.
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex toSdl(const DrawVertex& v) { return {{v.x, v.y}, toSdl(v.color), {v.u, v.v}}; }

}  // namespace

// ------------------------------------------------------------------ creation

WindowBackend::WindowBackend(const WindowOptions& options, std::string& error) : options_(options) {
  // Touches are read as touches; letting SDL turn them into mouse events too would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // First, so the sound device opens and the GL driver loads while SDL
  // connects to the display. Sound goes first: starting SDL's audio reads
  // the sound configuration, which waits for any library being loaded.
  audio_ =
      std::make_unique<AudioPlayer>([](const std::string& l) { std::fprintf(stderr, "smashbelt: %s\n", l.c_str()); });
  glPreload_ = std::make_unique<GlPreload>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start video: ") + SDL_GetError();
    return;
  }
  videoStarted_ = true;

  int w = std::max(options.width, 90), h = std::max(options.height, 160);
  SDL_Rect usable;
  if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h - 48) {
    // A small screen: keep the portrait shape, shrink to fit. A hidden
    // window (tests, screenshots) keeps the size asked for.
    const float k = static_cast<float>(usable.h - 48) / static_cast<float>(h);
    w = std::max(90, static_cast<int>(static_cast<float>(w) * k));
    h = std::max(160, static_cast<int>(static_cast<float>(h) * k));
  }
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow("smashbelt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("SDL could not open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, 135, 240);
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("SDL could not make a renderer: ") + SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate >= 30)
    refreshSeconds_ = 1.0 / mode.refresh_rate;

  text_ = std::make_unique<TextRenderer>(renderer_);
  if (!text_->hasFonts()) std::fprintf(stderr, "smashbelt: %s\n", text_->fontError().c_str());
  textures_ = std::make_unique<TextureCache>(renderer_, *text_);
  audio_->setReporter([this](const std::string& l) { report(l); });

  // The first frame shows the background at once rather than garbage while content starts.
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, 255);
  SDL_RenderClear(renderer_);
}

WindowBackend::~WindowBackend() {
  audio_.reset();
  textures_.reset();
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  glPreload_.reset();  // only once SDL has let go of GL
}

void WindowBackend::report(const std::string& line) {
  if (engine_)
    engine_->log().write(line);
  else
    std::fprintf(stderr, "smashbelt: %s\n", line.c_str());
}

// ------------------------------------------------------------------ input

Viewport WindowBackend::viewport() const {
  int ow = 0, oh = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return {};
  return letterbox(static_cast<float>(ow), static_cast<float>(oh));
}

engine::Vec2 WindowBackend::toCanvas(float wx, float wy, bool& inside) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Window coordinates are in points; on high-DPI screens the output has more pixels.
  const float kx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.f;
  const float ky = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.f;
  const Viewport vp = viewport();
  const engine::Vec2 c = vp.toCanvas({wx * kx, wy * ky});
  inside = c.x >= 0 && c.x <= kCanvasWidth && c.y >= 0 && c.y <= vp.canvasHeight;
  return c;
}

engine::InputSample WindowBackend::sampleInput() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat &&
            (ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE || ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
          pointer_.pressBack();
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID && !scripted_)
          pointer_.position =
              toCanvas(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), pointer_.inside);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || scripted_) break;
        pointer_.position = toCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), pointer_.inside);
        pointer_.setHeld(ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (scripted_) break;
        // The first finger down is the primary pointer until it lifts.
        if (ev.type == SDL_FINGERDOWN && fingerId_ < 0) fingerId_ = static_cast<long long>(ev.tfinger.fingerId);
        if (static_cast<long long>(ev.tfinger.fingerId) != fingerId_) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pointer_.position =
            toCanvas(ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh), pointer_.inside);
        if (ev.type == SDL_FINGERDOWN) pointer_.setHeld(true);
        if (ev.type == SDL_FINGERUP) {
          pointer_.setHeld(false);
          fingerId_ = -1;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_LEAVE && !pointer_.held() && !scripted_) pointer_.inside = false;
        break;
      default:
        break;
    }
  }
  return pointer_.take();
}

void WindowBackend::scriptPointer(bool held) {
  scripted_ = true;
  pointer_.setHeld(held);
}

void WindowBackend::scriptPointerPosition(const engine::Vec2& p) {
  scripted_ = true;
  pointer_.position = p;
  pointer_.inside = true;
}

// ------------------------------------------------------------------ timing

float WindowBackend::frameSeconds() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 now = SDL_GetPerformanceCounter();
  if (lastFrameCounter_ == 0) {
    lastFrameCounter_ = now;
    return static_cast<float>(refreshSeconds_);
  }
  double elapsed = static_cast<double>(now - lastFrameCounter_) / freq;
  // When presenting does not wait for the display (no vsync, a virtual
  // display), wait here so the game runs at the display's rate, not faster.
  // The browser's frame callback paces the page; waiting there would only block it.
  if (elapsed < refreshSeconds_ * 0.97 && !kInBrowser) {
    // Sleep to within a fraction of a millisecond (the kernel wakes sleepers
    // about 0.05 ms late), then spin the rest so frames stay even.
    const double waitMicros = (refreshSeconds_ - elapsed) * 1e6;
    if (waitMicros > 400) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(waitMicros - 250)));
    while ((now = SDL_GetPerformanceCounter()), static_cast<double>(now - lastFrameCounter_) / freq < refreshSeconds_) {
    }
    elapsed = static_cast<double>(now - lastFrameCounter_) / freq;
  }
  lastFrameCounter_ = now;
  // Jitter around one display frame is noise: snapping it keeps motion even.
  if (std::fabs(elapsed - refreshSeconds_) < refreshSeconds_ * 0.12) elapsed = refreshSeconds_;
  // A stall (window dragged, debugger) must not fling everything forwards.
  return static_cast<float>(std::clamp(elapsed, 0.0, 0.1));
}

// ------------------------------------------------------------------ drawing

void WindowBackend::submit(SDL_Texture* texture, const SDL_Vertex* v, std::size_t count) {
  if (count == 0) return;
  SDL_RenderGeometry(renderer_, texture, v, static_cast<int>(count), nullptr, 0);
}

engine::Vec3 WindowBackend::shakeOffset(const engine::Engine& engine) const {
  if (shakeLeft_ <= 0 || shakeTotal_ <= 0) return {};
  const engine::Camera* cam = WorldView::windowCamera(const_cast<engine::Engine&>(engine).world());
  if (!cam) return {};
  const engine::Quat q = cam->object().transform().rotation();
  const float t = static_cast<float>(engine.time().unscaledTime);
  const float amp = 0.12f * (shakeLeft_ / shakeTotal_);
  return q.rotate({1, 0, 0}) * (amp * std::sin(t * 57.f)) +
         q.rotate({0, 1, 0}) * (amp * 0.7f * std::sin(t * 43.f + 1.3f));
}

void WindowBackend::drawFlash(const Viewport& vp) {
  const float a = impact_.flashAlpha();
  if (a <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 230, 40, 50, static_cast<Uint8>(a * 255));
  const SDL_FRect area{vp.x, vp.y, vp.width, vp.height};
  SDL_RenderFillRectF(renderer_, &area);
}

void WindowBackend::drawWorld(engine::Engine& engine, const Viewport& vp, bool fillsOutput) {
  // A hit-stop keeps the last world picture; the game itself runs on.
  if (!impact_.holding()) {
    engine::Vec3 eye = shakeOffset(engine);
    if (const engine::Camera* cam = WorldView::windowCamera(engine.world()); cam && impact_.kickDrop() > 0)
      eye = eye - cam->object().transform().rotation().rotate({0, impact_.kickDrop(), 0});
    worldView_.build(
        engine.world(), particles_, vp, eye, [this](const engine::Texture& t) { return textures_->textureRepeat(t); },
        worldFrame_);
  }
  const SDL_Color bg = toSdl(worldFrame_.background);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  if (fillsOutput) {
    SDL_RenderClear(renderer_);  // the same pixels as filling the whole output, without a blended quad
  } else {
    const SDL_FRect area{vp.x, vp.y, vp.width, vp.height};
    SDL_RenderFillRectF(renderer_, &area);
  }
  // Two ways to hand the frame over: plain-coloured triangles on their own
  // beside textured ones from the atlas, or everything from the atlas (plain
  // colour reads its white block). Each switch between plain and textured
  // is a draw call and a change of shader; each plain triangle drawn
  // textured costs a little more to set up. The frame goes the cheaper way.
  std::size_t plain = 0, switches = 0;
  for (std::size_t i = 0; i < worldFrame_.triangles.size(); ++i) {
    const bool textured = worldFrame_.triangles[i].texture != nullptr;
    plain += !textured;
    switches += i > 0 && textured != (worldFrame_.triangles[i - 1].texture != nullptr);
  }
  const bool allFromAtlas = static_cast<double>(switches) * kSwitchCost > static_cast<double>(plain) * kPlainAsTextured;
  // Consecutive triangles from the same picture go in one call. The whole
  // frame's vertices are written into one buffer sized once; each call
  // hands SDL its run of it.
  vertices_.resize(worldFrame_.triangles.size() * 3);
  SDL_Vertex* out = vertices_.data();
  const SDL_Vertex* runStart = out;
  SDL_Texture* runPicture = nullptr;
  const engine::Texture* last = nullptr;
  SDL_Texture* lastPicture = nullptr;
  AtlasRect place;
  bool placed = false;
  for (std::size_t i = 0; i < worldFrame_.triangles.size(); ++i) {
    const DrawTriangle& t = worldFrame_.triangles[i];
    if (i == 0 || t.texture != last) {
      last = t.texture;
      placed = (t.texture || allFromAtlas) && textures_->atlasPlace(t.texture, place);
      lastPicture = placed ? textures_->worldAtlas() : t.texture ? textures_->texture(*t.texture) : nullptr;
    }
    if (lastPicture != runPicture) {
      submit(runPicture, runStart, static_cast<std::size_t>(out - runStart));
      runStart = out;
      runPicture = lastPicture;
    }
    if (placed) {
      const float du = place.u1 - place.u0, dv = place.v1 - place.v0;
      for (const DrawVertex& v : t.v) {
        *out = toSdl(v);
        out->tex_coord = {place.u0 + v.u * du, place.v0 + v.v * dv};
        ++out;
      }
    } else {
      for (const DrawVertex& v : t.v) *out++ = toSdl(v);
    }
  }
  submit(runPicture, runStart, static_cast<std::size_t>(out - runStart));
  lastTriangles_ = worldFrame_.triangles.size();
  lastFromAtlas_ = allFromAtlas;
}

void WindowBackend::drawText(const UiCommand& cmd, const Viewport& vp) {
  const engine::Label& label = *cmd.label;
  const float scale = vp.scale();
  const int px = std::max(4, static_cast<int>(std::lround(label.fontSize * scale)));
  const int index = static_cast<int>(label.alignment);
  const int column = index % 3, row = index / 3;
  // Text that does not fit its rectangle shrinks a little or wraps (text_fit.h).
  const int boxWidth = static_cast<int>(cmd.rect.width * scale), boxHeight = static_cast<int>(cmd.rect.height * scale);
  std::string shown = label.text;
  int size = px, wrap = 0;
  if (boxWidth > 0 && boxHeight > 0) {
    const FittedText& fitted = text_->fit(label.text, px, label.bold, boxWidth, boxHeight);
    size = fitted.pixelSize;
    if (fitted.lines.size() > 1) {
      shown.clear();
      for (const std::string& l : fitted.lines) shown += (shown.empty() ? "" : "\n") + l;
      wrap = boxWidth;
    }
  }
  const TextRenderer::Block block = text_->text(shown, size, label.bold, wrap, column);
  if (!block.texture) return;
  const float bw = static_cast<float>(block.width) / scale, bh = static_cast<float>(block.height) / scale;
  const auto& r = cmd.rect;
  const float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - bw) / 2 : r.x + r.width - bw;
  const float y0 = row == 0 ? r.y + r.height - bh : row == 1 ? r.y + (r.height - bh) / 2 : r.y;
  auto quad = [&](float dx, float dy, const engine::Color& c) {
    const engine::Vec2 tl = cmd.toOutput.apply({x0 + dx, y0 + bh + dy}),
                       tr = cmd.toOutput.apply({x0 + bw + dx, y0 + bh + dy});
    const engine::Vec2 br = cmd.toOutput.apply({x0 + bw + dx, y0 + dy}), bl = cmd.toOutput.apply({x0 + dx, y0 + dy});
    const SDL_Color col = toSdl(c);
    const SDL_Vertex v[6] = {{{tl.x, tl.y}, col, {0, 0}}, {{tr.x, tr.y}, col, {1, 0}}, {{br.x, br.y}, col, {1, 1}},
                             {{tl.x, tl.y}, col, {0, 0}}, {{br.x, br.y}, col, {1, 1}}, {{bl.x, bl.y}, col, {0, 1}}};
    SDL_RenderGeometry(renderer_, block.texture, v, 6, nullptr, 0);
  };
  // Light text gets a soft drop shadow so it reads over busy backgrounds.
  const engine::Color c = cmd.color;
  if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.55f)
    quad(0, -label.fontSize * 0.06f, {0.05f, 0.05f, 0.1f, 0.4f * c.a});
  quad(0, 0, c);
}

void WindowBackend::drawInterface(engine::Engine& engine, const Viewport& vp) {
  textures_->setDensity(vp.scale());
  const engine::UiEvents* events = engine.system<engine::UiEvents>();
  uiView_.build(
      engine.world(), events, vp, [this](const engine::Sprite& s, float out[4]) { textures_->spriteBorder(s, out); },
      uiCommands_);
  preparing_.clear();
  for (const UiCommand& cmd : uiCommands_)
    if (cmd.sprite) preparing_.push_back(cmd.sprite);
  textures_->prepare(preparing_);
  for (const UiCommand& cmd : uiCommands_) {
    if (cmd.kind == UiCommand::Kind::Text) {
      drawText(cmd, vp);
      continue;
    }
    vertices_.resize(cmd.vertices.size());
    std::transform(cmd.vertices.begin(), cmd.vertices.end(), vertices_.begin(),
                   [](const DrawVertex& v) { return toSdl(v); });
    submit(cmd.sprite ? textures_->sprite(*cmd.sprite) : nullptr, vertices_.data(), vertices_.size());
  }
}

namespace {
// Pages lay out in the height the output shows; input is read against the
// same layout on the next frame.
void fitCanvases(engine::World& world, float height) {
  world.forEachObject([height](engine::SceneObject& o) {
    if (auto* canvas = o.getComponent<engine::Canvas>()) canvas->height = height;
    return true;
  });
}
}  // namespace

void WindowBackend::drawFrame(engine::Engine& engine) {
  engine_ = &engine;
  const Viewport vp = viewport();
  // Canvases start at 960, so a 9:16 output that was 9:16 last frame has
  // nothing to set; a taller one also reaches canvases built since.
  if (vp.canvasHeight != kCanvasHeight || fittedCanvasHeight_ != kCanvasHeight)
    fitCanvases(engine.world(), vp.canvasHeight);
  fittedCanvasHeight_ = vp.canvasHeight;
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect clip{static_cast<int>(std::floor(vp.x)), static_cast<int>(std::floor(vp.y)),
                      static_cast<int>(std::ceil(vp.width)), static_cast<int>(std::ceil(vp.height))};
  // A 9:16 to 9:20 output is all picture: no bars to clear first, and
  // nothing to clip that the output's own edges do not.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const bool fillsOutput = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= ow && clip.y + clip.h >= oh;
  if (!fillsOutput) {
    SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  drawWorld(engine, vp, fillsOutput);
  drawFlash(vp);
  drawInterface(engine, vp);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {
double threadCpuSeconds() {
  timespec ts{};
  // The page has one thread, so its clock is this thread's.
  clock_gettime(kInBrowser ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

void WindowBackend::render(engine::Engine& engine) {
  const double cpuStart = threadCpuSeconds();
  for (int n = failedOpeners_->exchange(0); n > 0; --n) engine.app().linkFailed();
  impact_.advance(engine.time().unscaledDeltaTime);
  if (!impact_.holding()) particles_.update(engine.world(), engine.time().deltaTime);
  if (shakeLeft_ > 0) shakeLeft_ = std::max(0.f, shakeLeft_ - engine.time().unscaledDeltaTime);
  drawFrame(engine);
  SDL_RenderPresent(renderer_);
  text_->endFrame();
  // Waiting for the display costs no CPU, so this is the drawing alone.
  drawing_.add(threadCpuSeconds() - cpuStart, lastTriangles_);
}

std::string WindowBackend::renderStats() const {
  if (drawing_.frames == 0) return {};
  char line[160];
  std::snprintf(line, sizeof line,
                "render: %ld frames, %.2f ms CPU per frame (slowest %.2f), %.0f triangles per frame (most %zu)",
                drawing_.frames, drawing_.cpuSeconds * 1e3 / static_cast<double>(drawing_.frames),
                drawing_.slowest * 1e3, static_cast<double>(drawing_.triangles) / static_cast<double>(drawing_.frames),
                drawing_.mostTriangles);
  return line;
}

void WindowBackend::drawOnly(engine::Engine& engine) {
  particles_.update(engine.world(), 0);
  drawFrame(engine);
}

// ------------------------------------------------------------------ screenshots

#ifdef __EMSCRIPTEN__
// The page links no PNG library: the browser takes its own pictures of the canvas.
bool WindowBackend::screenshot(const std::string&, std::string& error) {
  return error = "the page takes no screenshots (the browser's own show the canvas)", false;
}
#else
bool WindowBackend::screenshot(const std::string& file, std::string& error) {
  if (!engine_) return error = "no frame has been drawn yet", false;
  // The presented picture is gone once it is shown, so the same state is drawn again.
  drawOnly(*engine_);
  const Viewport vp = viewport();
  const SDL_Rect area{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                      static_cast<int>(std::lround(vp.width)), static_cast<int>(std::lround(vp.height))};
  PixelImage im;
  im.width = area.w;
  im.height = area.h;
  im.channels = 3;
  im.pixels.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 3);
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB24, im.pixels.data(), area.w * 3) != 0)
    return error = std::string("reading the frame failed: ") + SDL_GetError(), false;
  return writePng(file, im, error);
}
#endif

// ------------------------------------------------------------------ sound and the rest

void WindowBackend::playOneShot(const engine::AudioClip& clip, const engine::Vec3&, float volume) {
  audio_->playOneShot(clip, volume);
}
void WindowBackend::sourcePlay(std::uint64_t id, const engine::AudioClip& clip, float volume, bool loop) {
  audio_->sourcePlay(id, clip, volume, loop);
}
void WindowBackend::sourceStop(std::uint64_t id) { audio_->sourceStop(id); }
void WindowBackend::sourceVolume(std::uint64_t id, float volume) { audio_->sourceVolume(id, volume); }
void WindowBackend::setAudioPaused(bool paused) { audio_->setPaused(paused); }

void WindowBackend::openUrl(const std::string& url) {
  // Only web and store addresses leave the game; anything else (file:, a
  // command line) would let content run programs.
  if (!(url.starts_with("http://") || url.starts_with("https://") || url.starts_with("market:"))) {
    report("openURL: refused \"" + url + "\" (only http, https and market addresses open)");
    linkFailed();
    return;
  }
#ifdef __EMSCRIPTEN__
  web::openInNewTab(url);
#else
  // xdg-open exits unsuccessfully when nothing on the system takes the address
  // (no browser, or a store address on a desktop).
  const auto failed = failedOpeners_;
  const std::vector<char*> environment = childEnvironment();
  if (!engine::spawnDetached(
          "xdg-open", url,
          [failed](int status) {
            if (status != 0) failed->fetch_add(1);
          },
          environment.data())) {
    report("openURL: xdg-open could not be started for \"" + url + "\"");
    linkFailed();
  }
#endif
}

void WindowBackend::linkFailed() {
  if (engine_) engine_->app().linkFailed();
}

void WindowBackend::vibrate(float seconds) {
  // The desktop has no vibrator: the camera shakes instead (in the browser as well as the phone's own).
  if (seconds <= 0) return;
#ifdef __EMSCRIPTEN__
  web::vibrate(seconds);
#endif
  shakeLeft_ = std::max(shakeLeft_, seconds);
  shakeTotal_ = std::max(shakeLeft_, 0.01f);
}

}  // namespace platform
