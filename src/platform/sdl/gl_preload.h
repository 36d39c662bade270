#pragma once
// Loads the GL libraries and Mesa's driver on a thread of their own while
// SDL connects to the display. Loading them is mostly relocating the
// driver's shader compiler (tens of milliseconds); done here it overlaps
// the connection instead of following it, and the renderer then finds them
// loaded. Nothing is loaded when the window will not use GL.
#include <thread>
#include <vector>

namespace platform {

class GlPreload {
 public:
  GlPreload();
  ~GlPreload();  // waits for the thread, then drops this object's references
  GlPreload(const GlPreload&) = delete;
  GlPreload& operator=(const GlPreload&) = delete;

  // Whether the renderer SDL picks from these settings will be a GL one.
  static bool wanted(const char* videoDriver, const char* renderDriver, bool display);

 private:
  std::thread worker_;
  std::vector<void*> handles_;
};

}  // namespace platform
