// The driver's core ops: stepping, input, objects and fields, the store,
// the log and the recorded platform calls.
#include <charconv>
#include <climits>
#include <cmath>

#include "app/driver.h"
#include "app/object_paths.h"
#include "engine/engine.h"
#include "engine/recorder.h"
#include "engine/reflect_table.h"
#include "engine/ui.h"

namespace app {
namespace {

Json vec(const engine::Vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json colour(const engine::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// The most one step may run: about 46 hours of game at 60 frames a second.
constexpr long kMaxStepFrames = 10'000'000;

// Runs whole frames, given as "frames" or worked out from "seconds"; "frames" wins when both are
// present. Either way the count is checked against the cap before anything runs, so a refused
// request leaves the game where it was.
Json stepOp(DriverSession& s, const Json& req) {
  const std::string tooLong = "step: at most " + std::to_string(kMaxStepFrames) + " frames at once";
  long frames = 0;
  if (req.contains("frames")) {
    const Json& f = req["frames"];
    // The library's integer test accepts signed and unsigned storage alike, so the sign is read
    // just for signed values. 2.0 is stored as a float and refused; a huge unsigned number passes
    // here and meets the cap below.
    if (!f.is_number_integer() || (f.is_number_integer() && !f.is_number_unsigned() && f.get<std::int64_t>() < 0))
      return DriverSession::fail("\"frames\" must be a whole number of 0 or more");
    if (f.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxStepFrames)) return DriverSession::fail(tooLong);
    frames = static_cast<long>(f.get<std::uint64_t>());
  } else if (req.contains("seconds")) {
    if (!req["seconds"].is_number() || req["seconds"].get<double>() < 0)
      return DriverSession::fail("\"seconds\" must be a number of 0 or more");
    // A hair of slack so 0.5 s at 1/60 is 30 frames, not 31.
    const double wanted = std::ceil(req["seconds"].get<double>() / s.frameSeconds() - 1e-6);
    // Compared before the cast: a cast of a number past the range of long is undefined.
    if (wanted > static_cast<double>(kMaxStepFrames)) return DriverSession::fail(tooLong);
    // At 1/60 s a frame, 0.51 s is 30.6 frames and rounds up to 31. Zero seconds gives the ceiling
    // of a tiny negative number, which casts to 0 frames.
    frames = static_cast<long>(wanted);
  } else {
    return DriverSession::fail("step needs \"frames\" or \"seconds\"");
  }
  s.stepFrames(frames);
  engine::Engine& e = s.engine();
  // Fetched after stepping, since the frames just run may have changed the active scene. With no
  // scene the reply carries a null name and index -1.
  const engine::Scene* scene = e.activeScene();
  return DriverSession::ok({{"frame", e.time().frameCount},
                            {"time", e.time().time},
                            {"scene", scene ? Json(scene->name) : Json()},
                            {"sceneIndex", scene ? scene->buildIndex : -1}});
}

// Both members are checked before the backend is touched, except that "at" is optional: without it
// no new position is scripted. The position goes in ahead of the held state, so a press is
// scripted with its new place already set.
Json pointerOp(DriverSession& s, const Json& req) {
  if (!req.contains("held") || !req["held"].is_boolean())
    return DriverSession::fail("pointer needs \"held\": true or false");
  if (req.contains("at")) {
    const Json& at = req["at"];
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
      return DriverSession::fail("\"at\" must be [x, y] in interface units");
    s.engine().backend().scriptPointerPosition({at[0].get<float>(), at[1].get<float>()});
  }
  s.engine().backend().scriptPointer(req["held"].get<bool>());
  return DriverSession::ok();
}

Json keyOp(DriverSession& s, const Json& req) {
  // Comparing the JSON value itself also turns away a "key" that is not a string, with no separate
  // type check.
  if (!req.contains("key") || req["key"] != "back") return DriverSession::fail("key: only \"back\" is known");
  s.engine().backend().scriptBack();
  return DriverSession::ok();
}

// Unlike the ops built on selectOrFail, this treats an object that isn't there as an answer: the
// reply is ok with "found" false. A request fails here when its selector has the wrong type or is
// not given at all, so a test can poll for something to appear.
Json findOp(DriverSession& s, const Json& req) {
  if (const std::string bad = selectorTypeError(req); !bad.empty()) return DriverSession::fail(bad);
  std::string error;
  bool given = false;
  engine::SceneObject* o = select(s.engine().world(), req, error, given);
  if (!given) return DriverSession::fail(error);
  if (!o) return DriverSession::ok({{"found", false}});
  Json comps = Json::array();
  for (const auto& c : o->components()) comps.push_back(c->type().name());
  const engine::Transform& t = o->transform();
  // The component-dependent entries start as null and are filled in below if the object has the
  // matching component. A client can therefore read the same keys for every object found.
  // "rotation" and "scale" are local values, while position is given in both forms.
  Json r = {{"found", true},
            {"path", pathOf(*o)},
            {"name", o->name()},
            {"tag", o->tag()},
            {"active", o->activeSelf()},
            {"activeInScene", o->activeInHierarchy()},
            {"components", comps},
            {"position", vec(t.position())},
            {"localPosition", vec(t.localPosition())},
            {"rotation", vec(t.localEulerAngles())},
            {"scale", vec(t.localScale())},
            {"text", nullptr},
            {"fill", nullptr},
            {"sprite", nullptr},
            {"color", nullptr},
            {"interactable", nullptr},
            {"alpha", nullptr}};
  if (auto* label = o->getComponent<engine::Label>()) r["text"] = label->text;
  if (auto* image = o->getComponent<engine::Image>()) {
    r["fill"] = image->fillAmount();
    r["sprite"] = image->sprite ? Json(image->sprite->name()) : Json();
  }
  if (auto* g = o->getComponent<engine::Graphic>()) r["color"] = colour(g->color);
  if (auto* sel = o->getComponent<engine::Selectable>()) r["interactable"] = sel->IsInteractable();
  if (auto* group = o->getComponent<engine::CanvasGroup>()) r["alpha"] = group->alpha;
  return DriverSession::ok(r);
}

// Lists direct children as full paths rather than bare names, in the order the transform holds
// them. An object without children gives an empty list, not a failure.
Json childrenOp(DriverSession& s, const Json& req) {
  Json reply;
  engine::SceneObject* o = s.selectOrFail(req, reply);
  if (!o) return reply;
  Json list = Json::array();
  for (engine::Transform* c : o->transform().children()) list.push_back(pathOf(c->object()));
  return DriverSession::ok({{"children", list}});
}

// Returns true with `path` filled, or false with `reply` holding the failure; the caller must send
// that reply and stop.
bool fieldPath(const Json& req, std::string& path, Json& reply) {
  if (!req.contains("field") || !req["field"].is_string() || req["field"].get<std::string>().empty()) {
    reply = DriverSession::fail("the request needs \"field\" (a field name or path such as Levels[2].TargetScore)");
    return false;
  }
  path = req["field"].get<std::string>();
  return true;
}

// The static member a {"class": C, "field": F} request names, or null with `reply` set.
const engine::StaticFieldInfo* staticOrFail(const Json& req, const std::string& name, std::string& owner, Json& reply) {
  // The caller must already know that "class" is present, because indexing a const JSON object by
  // a missing key is undefined. `owner` is set as soon as the type is found, for use in the
  // caller's error messages.
  if (!req["class"].is_string()) return reply = DriverSession::fail("\"class\" must be a string"), nullptr;
  const engine::TypeInfo* type = engine::ComponentRegistry::find(req["class"].get<std::string>());
  if (!type) return reply = DriverSession::fail("no class \"" + req["class"].get<std::string>() + "\""), nullptr;
  owner = type->name();
  const engine::StaticFieldInfo* f = type->staticField(name);
  if (!f) reply = DriverSession::fail(type->name() + " has no static member \"" + name + "\"");
  return f;
}

// The component a request's selector and "component" name, or null with `reply` set.
engine::Component* targetOrFail(DriverSession& s, const Json& req, Json& reply) {
  engine::SceneObject* o = s.selectOrFail(req, reply);
  return o ? s.componentOrFail(*o, req, reply) : nullptr;
}

const engine::FieldInfo* fieldOrFail(const engine::Component& c, const std::string& name, Json& reply) {
  const engine::FieldInfo* f = c.type().field(name);
  if (!f) reply = DriverSession::fail(c.type().name() + " has no field \"" + name + "\"");
  return f;
}

// Splits the path into a field name and a remainder, encodes the whole field to JSON, then walks
// the remainder inside that JSON. For Levels[2].TargetScore the field Levels is encoded in full
// and one number is picked from it. A "class" member switches the lookup from a selected component
// to a static member.
Json getOp(DriverSession& s, const Json& req) {
  std::string path;
  Json reply;
  if (!fieldPath(req, path, reply)) return reply;
  const auto [name, rest] = engine::splitFieldPath(path);
  Json value;
  if (req.contains("class")) {
    std::string owner;
    const engine::StaticFieldInfo* f = staticOrFail(req, name, owner, reply);
    if (!f) return reply;
    value = f->encode(s.encoder());
  } else {
    engine::Component* c = targetOrFail(s, req, reply);
    if (!c) return reply;
    const engine::FieldInfo* f = fieldOrFail(*c, name, reply);
    if (!f) return reply;
    value = f->encode(static_cast<const engine::Component*>(c), s.encoder());
  }
  Json out;
  std::string err;
  if (!rest.empty() && !engine::readJsonPath(value, rest, out, err)) return DriverSession::fail(path + ": " + err);
  // `out` is filled just when there was a remainder to walk; for a plain field name the encoded
  // value is the answer.
  return DriverSession::ok({{"value", rest.empty() ? value : out}});
}

// Writes `req["value"]` at `rest` inside the field's current value (the whole value when `rest` is empty).
bool patched(const Json& current, const std::string& rest, const Json& req, Json& value, std::string& err) {
  // Works on a JSON copy, so a remainder that can't be followed fails before the game's own field
  // has been written.
  value = rest.empty() ? req["value"] : current;
  return rest.empty() || engine::writeJsonPath(value, rest, req["value"], err);
}

// Sets a nested value by read, patch and write back: the whole field is encoded, the part named by
// the remainder is replaced, and the result is decoded into the field. Setting
// Levels[2].TargetScore thus rewrites all of Levels, so a field type needs an encoding that its
// decoder accepts. With no remainder the new value is decoded directly.
Json setOp(DriverSession& s, const Json& req) {
  std::string path;
  Json reply;
  if (!fieldPath(req, path, reply)) return reply;
  if (!req.contains("value")) return DriverSession::fail("set needs \"value\"");
  const auto [name, rest] = engine::splitFieldPath(path);
  std::string err;
  Json value;
  if (req.contains("class")) {
    std::string owner;
    const engine::StaticFieldInfo* f = staticOrFail(req, name, owner, reply);
    if (!f) return reply;
    if (!patched(f->encode(s.encoder()), rest, req, value, err)) return DriverSession::fail(path + ": " + err);
    if (!f->decode(value, s.decoder(), err)) return DriverSession::fail(owner + "." + path + ": " + err);
    return DriverSession::ok();
  }
  engine::Component* c = targetOrFail(s, req, reply);
  if (!c) return reply;
  const engine::FieldInfo* f = fieldOrFail(*c, name, reply);
  if (!f) return reply;
  if (!patched(f->encode(static_cast<const engine::Component*>(c), s.encoder()), rest, req, value, err))
    return DriverSession::fail(path + ": " + err);
  if (!f->decode(static_cast<engine::Component*>(c), value, s.decoder(), err))
    return DriverSession::fail(c->type().name() + "." + path + ": " + err);
  return DriverSession::ok();
}

// Finds the component first, then the method by name on its type, and passes the arguments on as
// JSON. Leaving out "args" is the same as sending an empty array.
Json callOp(DriverSession& s, const Json& req) {
  Json reply;
  engine::Component* c = targetOrFail(s, req, reply);
  if (!c) return reply;
  if (!req.contains("method") || !req["method"].is_string())
    return DriverSession::fail("call needs \"method\" (a string)");
  const std::string method = req["method"].get<std::string>();
  const engine::MethodInfo* m = c->type().method(method);
  if (!m) return DriverSession::fail(c->type().name() + " has no method \"" + method + "\"");
  std::vector<Json> args;
  if (req.contains("args")) {
    if (!req["args"].is_array()) return DriverSession::fail("\"args\" must be an array");
    for (const Json& a : req["args"]) {
      // Null, arrays and objects are refused here, so an object reference can't be passed as an
      // argument.
      if (!(a.is_number() || a.is_boolean() || a.is_string()))
        return DriverSession::fail("arguments must be numbers, bools or strings");
      args.push_back(a);
    }
  }
  std::string err;
  // The form that takes an encoder is preferred when the method has one, since it can express
  // results through the session's encoder. Failure is signalled through `err`, so the result
  // counts only while `err` is empty.
  Json result = m->callEncoding ? m->callEncoding(*c, args, err, &s.encoder()) : m->call(*c, args, err);
  if (!err.empty()) return DriverSession::fail(c->type().name() + "." + method + ": " + err);
  return DriverSession::ok({{"result", result}});
}

Json activateOp(DriverSession& s, const Json& req) {
  Json reply;
  engine::SceneObject* o = s.selectOrFail(req, reply);
  if (!o) return reply;
  if (!req.contains("active") || !req["active"].is_boolean())
    return DriverSession::fail("activate needs \"active\": true or false");
  // Sets the object's own flag. Under an inactive parent, find can then report "active" true and
  // "activeInScene" false.
  o->setActive(req["active"].get<bool>());
  return DriverSession::ok();
}

Json enableOp(DriverSession& s, const Json& req) {
  Json reply;
  engine::Component* c = targetOrFail(s, req, reply);
  if (!c) return reply;
  if (!req.contains("enabled") || !req["enabled"].is_boolean())
    return DriverSession::fail("enable needs \"enabled\": true or false");
  c->setEnabled(req["enabled"].get<bool>());
  return DriverSession::ok();
}

// Delivers a click straight to the object, with no pointer position involved. A button is tried
// first, then a toggle, then the click handlers among its components. The first two are refused
// when disabled or not interactable, and that refusal is final: the later kinds are not tried.
Json clickOp(DriverSession& s, const Json& req) {
  Json reply;
  engine::SceneObject* o = s.selectOrFail(req, reply);
  if (!o) return reply;
  const std::string where = "\"" + pathOf(*o) + "\"";
  if (!o->activeInHierarchy()) return DriverSession::fail(where + " is not active in the scene");
  if (auto* b = o->getComponent<engine::Button>()) {
    if (!b->isEnabled() || !b->IsInteractable()) return DriverSession::fail(where + ": the button is not interactable");
    b->click();
    return DriverSession::ok();
  }
  if (auto* t = o->getComponent<engine::Toggle>()) {
    if (!t->isEnabled() || !t->IsInteractable()) return DriverSession::fail(where + ": the toggle is not interactable");
    t->click();
    return DriverSession::ok();
  }
  bool delivered = false;
  // Each active, enabled handler on the object gets the click, not just the first. `delivered`
  // separates that from an object where nothing could take it, which is reported as a failure.
  for (const auto& c : o->components())
    if (auto* h = dynamic_cast<engine::PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) {
      h->pointerClicked();
      delivered = true;
    }
  if (delivered) return DriverSession::ok();
  return DriverSession::fail(where + " has no button, toggle or click handler");
}

// Integers and strings are returned in separate objects, matching the store's two collections, so
// the reply shows which type a key was saved as.
Json prefsOp(DriverSession& s, const Json&) {
  Json ints = Json::object(), strings = Json::object();
  for (const auto& [k, v] : s.engine().prefs().ints()) ints[k] = v;
  for (const auto& [k, v] : s.engine().prefs().strings()) strings[k] = v;
  return DriverSession::ok({{"ints", ints}, {"strings", strings}});
}

// "int" is looked at before "string", so a request with both writes the integer. A write that the
// store reports as failed becomes a failed reply instead of passing silently.
Json setprefOp(DriverSession& s, const Json& req) {
  if (!req.contains("key") || !req["key"].is_string()) return DriverSession::fail("setpref needs \"key\" (a string)");
  const std::string key = req["key"].get<std::string>();
  bool written = false;
  if (req.contains("int")) {
    const Json& v = req["int"];
    // A huge unsigned number read as long long would wrap to a negative that fits.
    const bool fits = v.is_number_unsigned()  ? v.get<std::uint64_t>() <= INT32_MAX
                      : v.is_number_integer() ? v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX
                                              : false;
    // Floats fail even when whole: 3.0 is refused, 3 is accepted. After this test the narrowing to
    // int below can't lose anything.
    if (!fits) return DriverSession::fail("\"int\" must be a 32-bit whole number");
    written = s.engine().prefs().setInt(key, v.get<int>());
  } else if (req.contains("string")) {
    if (!req["string"].is_string()) return DriverSession::fail("\"string\" must be a string");
    written = s.engine().prefs().setString(key, req["string"].get<std::string>());
  } else {
    return DriverSession::fail("setpref needs \"int\" or \"string\"");
  }
  return written ? DriverSession::ok() : DriverSession::fail("the store could not write \"" + key + "\"");
}

Json delprefOp(DriverSession& s, const Json& req) {
  if (!req.contains("key") || !req["key"].is_string()) return DriverSession::fail("delpref needs \"key\" (a string)");
  return s.engine().prefs().deleteKey(req["key"].get<std::string>())
             ? DriverSession::ok()
             : DriverSession::fail("the store could not delete the key");
}

// A missing "since" means 0, the start of the list. The result is an index to read from, with no
// upper bound checked here; the callers' loops simply run zero times when it lies past the end.
bool sinceOf(const Json& req, std::size_t& since, Json& reply) {
  since = 0;
  if (!req.contains("since")) return true;
  if (!req["since"].is_number_integer() || (!req["since"].is_number_unsigned() && req["since"].get<long long>() < 0)) {
    reply = DriverSession::fail("\"since\" must be a whole number of 0 or more");
    return false;
  }
  since = req["since"].get<std::size_t>();
  return true;
}

Json logOp(DriverSession& s, const Json& req) {
  std::size_t since = 0;
  Json reply;
  if (!sinceOf(req, since, reply)) return reply;
  const auto& lines = s.engine().log().lines();
  Json out = Json::array();
  for (std::size_t i = since; i < lines.size(); ++i) out.push_back(lines[i]);
  return DriverSession::ok({{"lines", out}, {"next", lines.size()}});
}

// Pages through recorded events in the same way as logOp does with lines.
Json eventsOp(DriverSession& s, const Json& req) {
  std::size_t since = 0;
  Json reply;
  if (!sinceOf(req, since, reply)) return reply;
  const auto& events = s.engine().recorder().events();
  Json out = Json::array();
  for (std::size_t i = since; i < events.size(); ++i) {
    Json e = {{"frame", events[i].frame}, {"kind", events[i].kind}};
    // The event's own fields are laid beside "frame" and "kind" rather than nested, so a field
    // with either of those names would replace it.
    for (auto& [k, v] : events[i].fields.items()) e[k] = v;
    out.push_back(e);
  }
  return DriverSession::ok({{"events", out}, {"next", events.size()}});
}

// Moves the clock by "advance" seconds or puts it at "set" ticks, then reports the time. With
// neither member it just reads the clock; with both, "advance" is used. Ticks travel as a string
// because many JSON readers hold numbers as doubles, which are exact only up to 2^53.
Json clockOp(DriverSession& s, const Json& req) {
  engine::App& app = s.engine().app();
  if (req.contains("advance")) {
    if (!req["advance"].is_number()) return DriverSession::fail("\"advance\" must be a number of seconds");
    const double secs = req["advance"].get<double>();
    // Bounded before the multiplication and rounding, since llround has no defined result for a
    // value outside its range. Negative seconds are allowed and turn the clock back.
    if (std::fabs(secs) > 1e9) return DriverSession::fail("\"advance\" is out of range");
    const auto delta = static_cast<std::int64_t>(std::llround(secs * engine::App::kTicksPerSecond));
    std::int64_t after = 0;
    // The sum is tested for overflow as it is formed, then against 0 and kMaxTicks, both of which
    // are allowed. The clock is moved only after all three tests pass.
    if (__builtin_add_overflow(app.localTicks(), delta, &after) || after < 0 || after > engine::App::kMaxTicks)
      return DriverSession::fail("\"advance\" would move the clock outside years 1 to 9999");
    app.advanceClock(delta);
  } else if (req.contains("set")) {
    if (!req["set"].is_string()) return DriverSession::fail("\"set\" must be decimal ticks in a string");
    const std::string t = req["set"].get<std::string>();
    std::int64_t ticks = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), ticks);
    // from_chars stops at the first character it can't use, so the end pointer must be checked
    // too: "12x" parses as 12 but is refused. Leading spaces and a plus sign are refused as well,
    // and a number too big for 64 bits sets the error code.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || ticks < 0)
      return DriverSession::fail("\"set\" must be decimal ticks in a string");
    if (ticks > engine::App::kMaxTicks) return DriverSession::fail("\"set\" is past the year 9999");
    app.setClock(ticks);
  }
  return DriverSession::ok({{"ticks", std::to_string(app.localTicks())}});
}

// Sets the session's flag and not the engine's. runDriver tests it after writing the reply, so the
// client still receives this answer before the loop ends.
Json quitOp(DriverSession& s, const Json&) {
  s.requestQuit();
  return DriverSession::ok();
}

// Runs during static initialization, which fills the table without any call from elsewhere. The
// variable exists just to trigger that, hence the unused marker. A new op needs a line here, or
// handleLine answers that it is unknown.
[[maybe_unused]] const bool registered = [] {
  DriverOps::add("step", stepOp);
  DriverOps::add("pointer", pointerOp);
  DriverOps::add("key", keyOp);
  DriverOps::add("find", findOp);
  DriverOps::add("children", childrenOp);
  DriverOps::add("get", getOp);
  DriverOps::add("set", setOp);
  DriverOps::add("call", callOp);
  DriverOps::add("activate", activateOp);
  DriverOps::add("enable", enableOp);
  DriverOps::add("click", clickOp);
  DriverOps::add("prefs", prefsOp);
  DriverOps::add("setpref", setprefOp);
  DriverOps::add("delpref", delprefOp);
  DriverOps::add("log", logOp);
  DriverOps::add("events", eventsOp);
  DriverOps::add("clock", clockOp);
  DriverOps::add("quit", quitOp);
  return true;
}();

}  // namespace
}  // namespace app
