#pragma once
// What a component declaration needs from reflection, and nothing heavier:
// the SB_COMPONENT macro and the names of the table types. The table itself
// (codecs, builders, the registry) is in engine/reflect_table.h, which only
// the .cpp files that write or walk a table include.
//
// One table per component class: its authored fields and its named methods.
// Scene loading, the driver's get/set/call, delayed calls and button actions
// all go through this table; nothing else keeps a list of these names.
//
// In the header:   class Crate : public engine::Component { SB_COMPONENT(Crate) ... };
// In the .cpp:     #include "engine/reflect_table.h"
//                  void Crate::describe(engine::TypeBuilder<Crate>& t) { t.field("hits", &Crate::hits); ... }
//                  SB_REGISTER_COMPONENT(Crate)
#include <nlohmann/json_fwd.hpp>
#include <type_traits>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

using Json = nlohmann::json;

class DecodeContext;
class EncodeContext;
class TypeInfo;

template <class T, class Enable = void>
struct Codec;  // specialised in engine/reflect_table.h; a missing one is a compile error naming T

// Enumerations are written by name; specialise with the names in value order.
template <class E>
struct EnumNames;  // e.g. template <> struct EnumNames<FadeStyle> { static constexpr const char* names[] = {...}; };

template <class T>
class RecordBuilder;
template <class D>
class TypeBuilder;

}  // namespace engine

#define SB_COMPONENT(T)                                                                                            \
 public:                                                                                                           \
  static const ::engine::TypeInfo& staticType();                                                                   \
  const ::engine::TypeInfo& type() const override { return staticType(); }                                         \
  static void describe(::engine::TypeBuilder<T>& t);                                                               \
  /* Whether the class (or a base) overrides the per-frame hooks; the frame */                                     \
  /* loop only visits components that do. */                                                                       \
  static constexpr bool sbTicks() { return !std::is_same_v<decltype(&T::tick), void (::engine::Component::*)()>; } \
  static constexpr bool sbPhysicsTicks() {                                                                         \
    return !std::is_same_v<decltype(&T::physicsTick), void (::engine::Component::*)()>;                            \
  }                                                                                                                \
                                                                                                                   \
 private:
