#pragma once
// The table side of reflection: field codecs, the builders a class's
// describe() fills, the type registry and SB_REGISTER_COMPONENT. Only the
// .cpp files that write a table, and the readers that walk tables (the
// content loader, the driver), include this; component headers include the
// light engine/reflect.h.
//
// In the .cpp:     void Crate::describe(engine::TypeBuilder<Crate>& t) { t.field("hits", &Crate::hits); ... }
//                  SB_REGISTER_COMPONENT(Crate)
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/reflect.h"

namespace engine {

// Resolves references while field values are read. Each reader (content
// files, copies of objects, the driver) has its own reference notation.
class DecodeContext {
 public:
  virtual ~DecodeContext() = default;
  // `value` is not null. Returns nullptr and sets `error` when it names nothing.
  virtual SceneObject* resolveObject(const Json& value, std::string& error) = 0;
  virtual const Asset* resolveAsset(std::string_view kind, const Json& value, std::string& error) = 0;
};

class EncodeContext {
 public:
  virtual ~EncodeContext() = default;
  virtual Json objectRef(const SceneObject& object) = 0;
};

// Short description of a JSON value for error messages: `"fast"`, `12`, `an array`.
std::string describeJson(const Json& value);

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::describe(std::declval<RecordBuilder<T>&>()))>> : std::true_type {};

struct FieldInfo {
  std::string name;
  // `self` is the Component* (for components) or the record itself.
  std::function<bool(void* self, const Json&, DecodeContext&, std::string& error)> decode;
  std::function<Json(const void* self, EncodeContext&)> encode;
};

struct MethodInfo {
  std::string name;
  std::size_t arity = 0;
  std::function<Json(Component&, const std::vector<Json>& args, std::string& error)> call;
  // The same call, with scene objects and components in the result written as `encoder` writes
  // references (the driver answers their paths); `call` answers null for them.
  std::function<Json(Component&, const std::vector<Json>& args, std::string& error, EncodeContext* encoder)>
      callEncoding;
  // The same call for methods whose arguments are all numbers or bools,
  // taking `arity` numbers and dropping the result: delayed calls fire
  // through it without building or reading any JSON. Empty otherwise.
  std::function<void(Component&, const double* args)> callNumeric;
  // Set for methods that take nothing and return nothing: the member itself,
  // so code can name a delayed call by member and still go through this table.
  Component::Action member = nullptr;
};

struct StaticFieldInfo {
  std::string name;
  std::function<bool(const Json&, DecodeContext&, std::string& error)> decode;
  std::function<Json(EncodeContext&)> encode;
};

// ---------------------------------------------------------------- codecs

template <>
struct Codec<bool> {
  static bool decode(const Json& j, bool& out, DecodeContext&, std::string& err) {
    if (!j.is_boolean()) return err = "expected true or false, got " + describeJson(j), false;
    out = j.get<bool>();
    return true;
  }
  static Json encode(bool v, EncodeContext&) { return v; }
};

template <>
struct Codec<int> {
  static bool decode(const Json& j, int& out, DecodeContext&, std::string& err) {
    if (j.is_number_integer() || (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>())) {
      const double d = j.get<double>();
      if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(d);
        return true;
      }
    }
    return err = "expected an integer, got " + describeJson(j), false;
  }
  static Json encode(int v, EncodeContext&) { return v; }
};

template <>
struct Codec<float> {
  static bool decode(const Json& j, float& out, DecodeContext&, std::string& err) {
    if (!j.is_number()) return err = "expected a number, got " + describeJson(j), false;
    if (std::fabs(j.get<double>()) > double(std::numeric_limits<float>::max()))
      return err = "the number " + describeJson(j) + " is out of range", false;
    out = j.get<float>();
    return true;
  }
  static Json encode(float v, EncodeContext&) { return v; }
};

template <>
struct Codec<std::string> {
  static bool decode(const Json& j, std::string& out, DecodeContext&, std::string& err) {
    if (!j.is_string()) return err = "expected a string, got " + describeJson(j), false;
    out = j.get<std::string>();
    return true;
  }
  static Json encode(const std::string& v, EncodeContext&) { return v; }
};

template <>
struct Codec<Vec2> {
  static bool decode(const Json& j, Vec2& out, DecodeContext&, std::string& err);
  static Json encode(const Vec2& v, EncodeContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static bool decode(const Json& j, Vec3& out, DecodeContext&, std::string& err);
  static Json encode(const Vec3& v, EncodeContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Color> {
  // [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static bool decode(const Json& j, Color& out, DecodeContext&, std::string& err);
  static Json encode(const Color& v, EncodeContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E> && HasEnumNames<E>::value>> {
  static bool decode(const Json& j, E& out, DecodeContext&, std::string& err) {
    if (j.is_string()) {
      int i = 0;
      for (const char* n : EnumNames<E>::names) {
        if (j.get<std::string>() == n) {
          out = static_cast<E>(i);
          return true;
        }
        ++i;
      }
    }
    std::string list;
    for (const char* n : EnumNames<E>::names) list += (list.empty() ? "" : ", ") + std::string("\"") + n + "\"";
    return err = "expected one of " + list + ", got " + describeJson(j), false;
  }
  static Json encode(E v, EncodeContext&) {
    const auto i = static_cast<std::size_t>(v);
    constexpr std::size_t n = std::size(EnumNames<E>::names);
    return i < n ? Json(EnumNames<E>::names[i]) : Json(static_cast<int>(v));
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool decode(const Json& j, std::vector<T>& out, DecodeContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected an array, got " + describeJson(j), false;
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (!Codec<bool>::decode(j[i], b, ctx, err)) return err = "[" + std::to_string(i) + "]: " + err, false;
        items[i] = b;
      } else if (!Codec<T>::decode(j[i], items[i], ctx, err)) {
        return err = "[" + std::to_string(i) + "]" + (err.starts_with(".") || err.starts_with("[") ? "" : ": ") +
                     err,
               false;
      }
    }
    out = std::move(items);
    return true;
  }
  static Json encode(const std::vector<T>& v, EncodeContext& ctx) {
    Json a = Json::array();
    for (const auto& item : v) a.push_back(Codec<T>::encode(item, ctx));
    return a;
  }
};

// An absent key keeps the field empty; a present one must hold a value.
template <class T>
struct Codec<std::optional<T>> {
  static bool decode(const Json& j, std::optional<T>& out, DecodeContext& ctx, std::string& err) {
    T value{};
    if (!Codec<T>::decode(j, value, ctx, err)) return false;
    out = std::move(value);
    return true;
  }
  static Json encode(const std::optional<T>& v, EncodeContext& ctx) {
    return v ? Codec<T>::encode(*v, ctx) : Json(nullptr);
  }
};

// Object references: a Ref to a SceneObject, or to a component type found on
// the named object.
template <class T>
struct Codec<Ref<T>> {
  static bool decode(const Json& j, Ref<T>& out, DecodeContext& ctx, std::string& err) {
    if (j.is_null()) return out.reset(), true;
    SceneObject* obj = ctx.resolveObject(j, err);
    if (!obj) return false;
    if constexpr (std::is_same_v<T, SceneObject>) {
      out.reset(obj);
    } else {
      T* c = obj->getComponent<T>();
      if (!c) return err = "expected an object with a " + T::staticType().name() + ", \"" + obj->name() + "\" has none", false;
      out.reset(c);
    }
    return true;
  }
  static Json encode(const Ref<T>& v, EncodeContext& ctx) {
    T* p = v.get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>)
      return ctx.objectRef(*p);
    else
      return ctx.objectRef(p->object());
  }
};

// Assets by name.
template <class A>
struct Codec<const A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static bool decode(const Json& j, const A*& out, DecodeContext& ctx, std::string& err) {
    if (j.is_null()) return out = nullptr, true;
    const Asset* a = ctx.resolveAsset(A::kKind, j, err);
    if (!a) return false;
    out = dynamic_cast<const A*>(a);
    return out != nullptr || (err = "asset kind mismatch", false);
  }
  static Json encode(const A* v, EncodeContext&) { return v ? Json(v->name()) : Json(nullptr); }
};

// Nested records (structs with a static describe(RecordBuilder<T>&)).
template <class T>
struct RecordInfo {
  static const std::vector<FieldInfo>& fields();
};

template <class T>
struct Codec<T, std::enable_if_t<IsRecord<T>::value>> {
  static bool decode(const Json& j, T& out, DecodeContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object, got " + describeJson(j), false;
    T value = out;
    const auto& fields = RecordInfo<T>::fields();
    for (const auto& [key, v] : j.items()) {
      const FieldInfo* f = nullptr;
      for (const auto& fi : fields)
        if (fi.name == key) f = &fi;
      if (!f) return err = "unknown field \"" + key + "\"", false;
      if (!f->decode(&value, v, ctx, err)) {
        err = "." + key + (err.starts_with(".") || err.starts_with("[") ? "" : ": ") + err;
        return false;
      }
    }
    out = std::move(value);
    return true;
  }
  static Json encode(const T& v, EncodeContext& ctx) {
    Json o = Json::object();
    for (const auto& f : RecordInfo<T>::fields()) o[f.name] = f.encode(&v, ctx);
    return o;
  }
};

template <class T>
class RecordBuilder {
 public:
  template <class M>
  RecordBuilder& field(std::string name, M T::*member) {
    fields_.push_back({std::move(name),
                       [member](void* self, const Json& j, DecodeContext& ctx, std::string& err) {
                         return Codec<M>::decode(j, static_cast<T*>(self)->*member, ctx, err);
                       },
                       [member](const void* self, EncodeContext& ctx) {
                         return Codec<M>::encode(static_cast<const T*>(self)->*member, ctx);
                       }});
    return *this;
  }
  // As above, then `check(value, error)` may refuse a decoded value that its
  // type allows but the record does not (the error names the rule broken).
  template <class M, class Check>
  RecordBuilder& field(std::string name, M T::*member, Check check) {
    fields_.push_back({std::move(name),
                       [member, check](void* self, const Json& j, DecodeContext& ctx, std::string& err) {
                         M& value = static_cast<T*>(self)->*member;
                         return Codec<M>::decode(j, value, ctx, err) && check(value, err);
                       },
                       [member](const void* self, EncodeContext& ctx) {
                         return Codec<M>::encode(static_cast<const T*>(self)->*member, ctx);
                       }});
    return *this;
  }
  std::vector<FieldInfo> take() { return std::move(fields_); }

 private:
  std::vector<FieldInfo> fields_;
};

template <class T>
const std::vector<FieldInfo>& RecordInfo<T>::fields() {
  static const std::vector<FieldInfo> list = [] {
    RecordBuilder<T> b;
    T::describe(b);
    return b.take();
  }();
  return list;
}

// ---------------------------------------------------------------- methods

template <class A>
bool decodeArg(const Json& j, A& out, std::string& err) {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return err = "expected true or false, got " + describeJson(j), false;
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number()) return err = "expected a number, got " + describeJson(j), false;
    // Whole numbers that fit only: a cast of anything else is undefined, or silently another number.
    const bool fits = j.is_number_unsigned()  ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max())
                      : j.is_number_integer() ? std::cmp_greater_equal(j.get<std::int64_t>(), std::numeric_limits<T>::min()) &&
                                                    std::cmp_less_equal(j.get<std::int64_t>(), std::numeric_limits<T>::max())
                                              : std::trunc(j.get<double>()) == j.get<double>() &&
                                                    j.get<double>() >= double(std::numeric_limits<T>::min()) &&
                                                    j.get<double>() <= double(std::numeric_limits<T>::max());
    if (!fits) return err = "expected a whole number that fits, got " + describeJson(j), false;
    out = j.is_number_float() ? static_cast<T>(j.get<double>()) : j.get<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return err = "expected a number, got " + describeJson(j), false;
    if (std::fabs(j.get<double>()) > double(std::numeric_limits<T>::max()))
      return err = "the number " + describeJson(j) + " is out of range", false;
    out = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return err = "expected a string, got " + describeJson(j), false;
    out = j.get<std::string>();
  } else {
    static_assert(sizeof(T) == 0, "method arguments must be bool, numbers or strings");
  }
  return true;
}

// A number as a method argument, converted as the JSON path converts it.
template <class T>
T numericArg(double v) {
  if constexpr (std::is_same_v<T, bool>)
    return v != 0;
  else
    return static_cast<T>(v);
}

template <class R>
Json encodeResult(const R& r, EncodeContext* encoder) {
  if constexpr (std::is_same_v<R, bool> || std::is_arithmetic_v<R> || std::is_same_v<R, std::string>) {
    return r;
  } else if constexpr (std::is_pointer_v<R> && std::is_base_of_v<SceneObject, std::remove_cv_t<std::remove_pointer_t<R>>>) {
    return r != nullptr && encoder != nullptr ? encoder->objectRef(*r) : Json();
  } else if constexpr (std::is_pointer_v<R> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<R>>>) {
    return r != nullptr && encoder != nullptr ? encoder->objectRef(r->object()) : Json();
  } else
    return nullptr;
}

template <class D, class Fn, class R, class... A>
MethodInfo bindMethod(std::string name, Fn fn) {
  MethodInfo m;
  m.name = std::move(name);
  m.arity = sizeof...(A);
  m.callEncoding = [fn](Component& c, const std::vector<Json>& args, std::string& err, EncodeContext* encoder) -> Json {
    if (args.size() != sizeof...(A))
      return err = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size()),
             Json();
    std::tuple<std::remove_cvref_t<A>...> values;
    bool ok = true;
    std::size_t i = 0;
    std::apply([&](auto&... v) { ((ok = ok && decodeArg(args[i++], v, err)), ...); }, values);
    if (!ok) return err = "argument " + std::to_string(i) + ": " + err, Json();
    D& self = static_cast<D&>(c);
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto&... v) { (self.*fn)(v...); }, values);
      return nullptr;
    } else {
      return encodeResult(std::apply([&](auto&... v) { return (self.*fn)(v...); }, values), encoder);
    }
  };
  m.call = [inner = m.callEncoding](Component& c, const std::vector<Json>& args, std::string& err) {
    return inner(c, args, err, nullptr);
  };
  if constexpr ((std::is_arithmetic_v<std::remove_cvref_t<A>> && ...)) {
    m.callNumeric = [fn](Component& c, [[maybe_unused]] const double* args) {
      D& self = static_cast<D&>(c);
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (self.*fn)(numericArg<std::remove_cvref_t<A>>(args[I])...);
      }(std::index_sequence_for<A...>{});
    };
  }
  return m;
}

// ---------------------------------------------------------------- types

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* field(std::string_view name) const;
  const MethodInfo* method(std::string_view name) const;
  // The entry made for `member`; null when the class does not describe it.
  const MethodInfo* method(Component::Action member) const;
  const std::vector<MethodInfo>& methods() const { return methods_; }
  const StaticFieldInfo* staticField(std::string_view name) const;
  const std::vector<StaticFieldInfo>& staticFields() const { return statics_; }
  // Null for abstract classes.
  std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }

  template <class D>
  static TypeInfo make(std::string name) {
    TypeInfo info;
    info.name_ = std::move(name);
    if constexpr (!std::is_abstract_v<D>) info.factory_ = [] { return std::unique_ptr<Component>(new D()); };
    TypeBuilder<D> b(info);
    D::describe(b);
    info.ticks_ = D::sbTicks();
    info.physicsTicks_ = D::sbPhysicsTicks();
    return info;
  }
  // False when the class keeps the empty tick / physicsTick of Component.
  bool ticks() const { return ticks_; }
  bool physicsTicks() const { return physicsTicks_; }

 private:
  template <class D>
  friend class TypeBuilder;
  std::string name_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<StaticFieldInfo> statics_;
  std::function<std::unique_ptr<Component>()> factory_;
  bool ticks_ = true;
  bool physicsTicks_ = true;
};

template <class D>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Takes over every field and method a base class describes.
  template <class B>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<B, D>);
    TypeBuilder<B> base(info_);
    B::describe(base);
    return *this;
  }

  // An authored field; `member` may belong to a base class of D.
  template <class M, class B>
  TypeBuilder& field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, D>);
    info_.fields_.push_back({std::move(name),
                             [member](void* self, const Json& j, DecodeContext& ctx, std::string& err) {
                               D& d = static_cast<D&>(*static_cast<Component*>(self));
                               return Codec<M>::decode(j, d.*member, ctx, err);
                             },
                             [member](const void* self, EncodeContext& ctx) {
                               const D& d = static_cast<const D&>(*static_cast<const Component*>(self));
                               return Codec<M>::encode(d.*member, ctx);
                             }});
    return *this;
  }

  // A field read and written through accessors (for values with rules, like clamping).
  template <class M, class B, class S>
  TypeBuilder& property(std::string name, M (B::*getter)() const, void (S::*setter)(M)) {
    static_assert(std::is_base_of_v<B, D> && std::is_base_of_v<S, D>);
    info_.fields_.push_back({std::move(name),
                             [setter](void* self, const Json& j, DecodeContext& ctx, std::string& err) {
                               D& d = static_cast<D&>(*static_cast<Component*>(self));
                               M value{};
                               if (!Codec<M>::decode(j, value, ctx, err)) return false;
                               (d.*setter)(value);
                               return true;
                             },
                             [getter](const void* self, EncodeContext& ctx) {
                               const D& d = static_cast<const D&>(*static_cast<const Component*>(self));
                               return Codec<M>::encode((d.*getter)(), ctx);
                             }});
    return *this;
  }

  // A method callable by name (delayed calls, button actions, the driver).
  template <class B, class R, class... A>
  TypeBuilder& method(std::string name, R (B::*fn)(A...)) {
    static_assert(std::is_base_of_v<B, D>);
    MethodInfo m = bindMethod<D, R (B::*)(A...), R, A...>(std::move(name), fn);
    if constexpr (sizeof...(A) == 0 && std::is_void_v<R>) m.member = Component::asAction(fn);
    info_.methods_.push_back(std::move(m));
    return *this;
  }
  template <class B, class R, class... A>
  TypeBuilder& method(std::string name, R (B::*fn)(A...) const) {
    static_assert(std::is_base_of_v<B, D>);
    info_.methods_.push_back(bindMethod<D, R (B::*)(A...) const, R, A...>(std::move(name), fn));
    return *this;
  }

  // A static member readable (and settable) by the driver.
  template <class M>
  TypeBuilder& staticField(std::string name, M* variable) {
    info_.statics_.push_back({std::move(name),
                              [variable](const Json& j, DecodeContext& ctx, std::string& err) {
                                return Codec<M>::decode(j, *variable, ctx, err);
                              },
                              [variable](EncodeContext& ctx) { return Codec<M>::encode(*variable, ctx); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class ComponentRegistry {
 public:
  static bool add(const TypeInfo& type);
  static const TypeInfo* find(std::string_view name);
  static const std::map<std::string, const TypeInfo*, std::less<>>& all();
};

// Path access into a field's JSON form: "Levels[2].TargetScore", "[*]" for
// every entry. Returns false with a message when the path does not fit.
bool readJsonPath(const Json& root, std::string_view path, Json& out, std::string& error);
bool writeJsonPath(Json& root, std::string_view path, const Json& value, std::string& error);
// Splits "Levels[2].TargetScore" into the field name and the rest ("[2].TargetScore").
std::pair<std::string, std::string> splitFieldPath(std::string_view path);

}  // namespace engine

// Registers T under its content name: the name scenes, templates, button
// actions and the driver use. SB_REGISTER_COMPONENT(T) registers it as "T".
#define SB_REGISTER_COMPONENT_AS(T, contentName)                                             \
  const ::engine::TypeInfo& T::staticType() {                                                \
    static const ::engine::TypeInfo info = ::engine::TypeInfo::make<T>(contentName);         \
    return info;                                                                             \
  }                                                                                          \
  namespace {                                                                                \
  [[maybe_unused]] const bool sbRegistered##T = ::engine::ComponentRegistry::add(T::staticType()); \
  }

#define SB_REGISTER_COMPONENT(T) SB_REGISTER_COMPONENT_AS(T, #T)
