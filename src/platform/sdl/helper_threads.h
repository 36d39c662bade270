#pragma once
// The desktop window spreads start-up and sprite painting over helper
// threads. The browser build is single-threaded (no shared memory between
// workers, so any static host can serve it): the same work runs in place.
namespace platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kHelperThreads = false;
#else
inline constexpr bool kHelperThreads = true;
#endif

}  // namespace platform
