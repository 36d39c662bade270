#pragma once
// Timed routines on C++20 coroutines:
//
//   Routine Blink() { co_await seconds(0.5f); ...; co_await nextFrame(); }
//   startRoutine(Blink());
//
// A routine's first step runs at once inside startRoutine. Waits are in game
// time (scaled by the time scale). Routines are resumed in frame step 6, after
// the due delayed calls, in the order they were started.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame } kind = Kind::None;
  float seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Wait this many seconds of game time.
inline WaitAwaiter seconds(float s) { return {{RoutineWait::Kind::Seconds, s}}; }
// Wait until the next frame's routine step.
inline WaitAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0}}; }

// Identifies a started routine; 0 is "none".
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
