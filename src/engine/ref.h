#pragma once
// Non-owning references that turn null when their target is destroyed, so a
// component may hold on to another object across scene loads without dangling.
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a Ref may point at: hands out a token that dies with it.
// The token is made when first asked for: most objects and components are
// never the target of a Ref, and a heap block each for thousands of pooled
// copies costs memory and cache for nothing. Asking is done on the thread
// that owns the object, like everything else about it.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;
  std::weak_ptr<char> lifetimeToken() const {
    if (!token_) token_ = std::make_shared<char>(0);
    return token_;
  }

 private:
  mutable std::shared_ptr<char> token_;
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
    token_ = target ? lifetimeOf(target)->lifetimeToken() : std::weak_ptr<char>{};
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
  std::weak_ptr<char> token_;
};

}  // namespace engine
