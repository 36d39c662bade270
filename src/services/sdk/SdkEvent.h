#pragma once
// An event an outside SDK raises towards the game. Handlers are tied to the
// lifetime of an owner (a component): a handler whose owner has died is
// skipped and dropped, so registrations that are never undone cannot dangle.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ref.h"

namespace sdk {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  // Adding the same owner twice registers two handlers; both run.
  void add(const engine::Lifetime& owner, Handler handler) {
    handlers_.push_back({owner.lifetimeToken(), std::move(handler)});
  }

  // Runs every live handler in registration order. Handlers added while it
  // runs wait for the next raise.
  void raise(const Args&... args) {
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers_[i].owner.expired()) continue;
      Handler h = handlers_[i].handler;  // a handler may add to the list
      h(args...);
    }
    std::erase_if(handlers_, [](const Entry& e) { return e.owner.expired(); });
  }

  std::size_t handlerCount() const {
    std::size_t n = 0;
    for (const Entry& e : handlers_) n += e.owner.expired() ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    engine::LifetimeToken owner;
    Handler handler;
  };
  std::vector<Entry> handlers_;
};

}  // namespace sdk
