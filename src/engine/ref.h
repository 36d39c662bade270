#pragma once
// Non-owning references that turn null when their target is destroyed, so a
// component may hold on to another object across scene loads without dangling.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

// What a holder keeps of a target's life: it tells whether the target has
// died. The target and every holder share one small block; the target marks
// it dead when it goes and the last of them frees it. One thread at a time
// uses the world (the content loader's, then the frame loop's), so the count
// is a plain integer.
class LifetimeToken {
 public:
  LifetimeToken() = default;
  LifetimeToken(const LifetimeToken& other) : block_(other.block_) { hold(); }
  LifetimeToken(LifetimeToken&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  LifetimeToken& operator=(LifetimeToken other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~LifetimeToken() { release(); }

  // True for an empty token too: it never belonged to anything alive.
  bool expired() const { return !block_ || !block_->alive; }

 private:
  friend class Lifetime;
  struct Block {
    std::uint32_t holders = 1;
    bool alive = true;
  };
  static LifetimeToken fresh() {
    LifetimeToken t;
    t.block_ = new Block;
    return t;
  }
  void hold() {
    if (block_) ++block_->holders;
  }
  // Out of line: inlined into a chain of copies, the compiler cannot see
  // that the count stays above zero and warns of a use after free.
  void release();
  void markDead() {
    if (block_) block_->alive = false;
  }
  Block* block_ = nullptr;
};

// Base of everything a Ref may point at: hands out a token that dies with it.
// The token is made when first asked for: most objects and components are
// never the target of a Ref, and a heap block each for thousands of pooled
// copies costs memory and cache for nothing.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() { token_.markDead(); }
  LifetimeToken lifetimeToken() const {
    if (token_.expired()) token_ = LifetimeToken::fresh();
    return token_;
  }

 private:
  mutable LifetimeToken token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? lifetimeOf(target)->lifetimeToken() : LifetimeToken{};
  }
  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  // An interface a component implements is not a Lifetime itself: the object
  // behind it is.
  static const Lifetime* lifetimeOf(const T* target) {
    if constexpr (std::is_base_of_v<Lifetime, T>)
      return static_cast<const Lifetime*>(target);
    else
      return dynamic_cast<const Lifetime*>(target);
  }
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  LifetimeToken token_;
};

}  // namespace engine
