/*
 * Turns each input line into one JSON reply: runDriver reads a line of bounded length, handleLine
 * parses it and looks up its "op" in a process-wide table, and the handler found there builds the
 * reply with the session's helpers. Handlers must be added to that table before a request names
 * them. The encoder and decoder let field values cross the line format, with scene objects written
 * as paths and assets looked up by name. Two quit flags matter: the engine's narrows which ops
 * still answer, while the session's ends the loop.
 */
#include "app/driver.h"

#include <iostream>
#include <set>

#include "app/object_paths.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/reflect_table.h"

namespace app {
namespace {

// Built on first call, so static initializers in other source files can add ops whatever order
// they run in.
std::map<std::string, DriverOps::Op>& registry() {
  static std::map<std::string, DriverOps::Op> ops;
  return ops;
}

class DriverEncoder : public engine::EncodeContext {
 public:
  Json objectRef(const engine::SceneObject& o) override { return Json{{"ref", pathOf(o)}}; }
};

class DriverDecoder : public engine::DecodeContext {
 public:
  explicit DriverDecoder(engine::Engine& e) : engine_(e) {}
  engine::SceneObject* resolveObject(const Json& v, std::string& err) override {
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
      return err = "expected a reference {\"ref\": \"PATH\"} or null, got " + engine::describeJson(v), nullptr;
    return findByPath(engine_.world(), v["ref"].get<std::string>(), err);
  }
  const engine::Asset* resolveAsset(std::string_view kind, const Json& v, std::string& err) override {
    if (!v.is_string()) return err = "expected the name of a " + std::string(kind), nullptr;
    const engine::Asset* a = engine_.assets().find(kind, v.get<std::string>());
    if (!a) err = "no " + std::string(kind) + " named \"" + v.get<std::string>() + "\"";
    return a;
  }

 private:
  engine::Engine& engine_;
};

}  // namespace

// A second add under the same name replaces the first. The constant true lets a caller register
// from the initializer of a static variable.
bool DriverOps::add(const std::string& name, Op op) {
  registry()[name] = std::move(op);
  return true;
}

const DriverOps::Op* DriverOps::find(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> DriverOps::names() {
  std::vector<std::string> n;
  for (const auto& [k, v] : registry()) n.push_back(k);
  return n;
}

// Fields are copied after "ok" is set, so a field that is itself called "ok" would override it.
Json DriverSession::ok(Json fields) {
  Json r = Json::object();
  r["ok"] = true;
  for (auto& [k, v] : fields.items()) r[k] = v;
  return r;
}

// A reply is read by a person or a test log: one readable sentence, never megabytes.
constexpr std::size_t kMaxErrorChars = 1000;

Json DriverSession::fail(const std::string& error) {
  return Json{{"ok", false}, {"error", engine::clipped(error, kMaxErrorChars)}};
}

engine::SceneObject* DriverSession::selectOrFail(const Json& request, Json& reply) {
  std::string error;
  bool given = false;
  engine::SceneObject* o = select(engine_.world(), request, error, given);
  if (!o) reply = fail(error);
  return o;
}

engine::Component* DriverSession::componentOrFail(engine::SceneObject& object, const Json& request, Json& reply) {
  if (!request.contains("component") || !request["component"].is_string()) {
    reply = fail("the request needs \"component\": the component's type name");
    return nullptr;
  }
  const std::string type = request["component"].get<std::string>();
  engine::Component* c = object.getComponentByType(type);
  if (!c) {
    std::string have;
    for (const auto& comp : object.components()) have += (have.empty() ? "" : ", ") + comp->type().name();
    reply = fail("\"" + pathOf(object) + "\" has no " + type + " (it has: " + (have.empty() ? "none" : have) + ")");
  }
  return c;
}

// The quit flag is tested before each frame, so a game that quits midway runs fewer frames than
// asked. Zero or a negative count runs none.
void DriverSession::stepFrames(long frames) {
  for (long i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.runFrame(frameSeconds_);
}

engine::EncodeContext& DriverSession::encoder() {
  static DriverEncoder enc;
  return enc;
}

// Each call destroys the decoder the previous call returned on this thread, so use the reference
// at once and don't store it. Rebuilding ties it to this session's engine.
engine::DecodeContext& DriverSession::decoder() {
  thread_local std::unique_ptr<DriverDecoder> dec;
  dec = std::make_unique<DriverDecoder>(engine_);
  return *dec;
}

Json DriverSession::handleLine(const std::string& line) {
  Json request;
  std::string error;
  engine::JsonLimits limits;
  limits.maxBytes = engine::kMaxDriverLineBytes;
  if (!engine::parseJson(line, "the line", request, error, limits)) return fail(error);
  if (!request.is_object()) return fail("each line must be a JSON object");
  if (!request.contains("op") || !request["op"].is_string()) return fail("the request needs \"op\" (a string)");
  const std::string op = request["op"].get<std::string>();
  const DriverOps::Op* handler = DriverOps::find(op);
  if (!handler) return fail("unknown op \"" + engine::clipped(op) + "\"");
  // Once the game has quit nothing it does would be real; what it left behind can still be read.
  static const std::set<std::string> kAfterQuit = {"events", "log", "prefs", "quit"};
  if (engine_.quitRequested() && !kAfterQuit.count(op))
    return fail("the game has quit; \"" + op + "\" cannot run (only events, log, prefs and quit answer now)");
  try {
    return (*handler)(*this, request);
  } catch (const Json::exception& e) {
    // A request of the wrong shape reached a JSON accessor: report it, keep going.
    return fail("bad request for \"" + op + "\": " + e.what());
  }
}

namespace {

// Reads one line, keeping at most `limit` + 1 bytes of it: a writer that never sends a newline
// cannot make the game hold all it sends. The rest of an overlong line is read and dropped.
bool readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (int c = buffer->sbumpc();; c = buffer->sbumpc()) {
    // Reading the buffer directly bypasses the stream's own state, so eofbit is set by hand. A
    // last line without a newline is still handled; an empty read at the end stops the loop.
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    // With a limit of 4, "abcdefg" is kept as "abcde": the fifth byte makes the size exceed the
    // limit that handleLine passes to the parser.
    if (line.size() <= limit) line.push_back(static_cast<char>(c));
  }
}

}  // namespace

int runDriver(engine::Engine& engine, float frameSeconds, std::istream& in, std::ostream& out) {
  DriverSession session(engine, frameSeconds);
  std::string line;
  while (!session.quitRequested() && readBoundedLine(in, line, engine::kMaxDriverLineBytes)) {
    const Json reply = session.handleLine(line);
    // Indent -1 keeps the reply on one line, and the replace handler substitutes invalid UTF-8
    // where dump would otherwise throw. The flush below matters to a client that waits for each
    // answer before sending more.
    out << reply.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
  }
  return 0;
}

}  // namespace app
