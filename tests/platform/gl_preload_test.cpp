// The GL driver is loaded ahead only for a window that will use GL: never
// for SDL's dummy or offscreen video, its software renderer, or without a
// display (the in-process window tests run exactly so).
#include "platform/sdl/gl_preload.h"

#include <gtest/gtest.h>

namespace {

TEST(GlPreload, LoadsAheadOnlyWhenTheWindowWillUseGl) {
  struct Case {
    const char* video;
    const char* render;
    bool display;
    bool wanted;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, true},      {"", "", true, true},
      {"x11", "opengl", true, true},       {"wayland", "opengles2", true, true},
      {nullptr, nullptr, false, false},    {"dummy", nullptr, true, false},
      {"offscreen", nullptr, true, false}, {"x11", "software", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::GlPreload::wanted(c.video, c.render, c.display), c.wanted)
        << (c.video ? c.video : "(unset)") << " / " << (c.render ? c.render : "(unset)") << " / " << c.display;
}

}  // namespace
