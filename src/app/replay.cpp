/*
 * Writes a run's inputs as JSON lines and plays such a file back. InputLog collects events stamped
 * with the frame count, from the headless backend's callbacks and from its own click, clock and ad
 * methods; writeRecording puts them between a header and an "end" line that holds the state hash.
 * loadReplay checks the same layout line by line and copies the recorded options into Options, and
 * InputLog::apply then carries out one event at a time. A new kind of input therefore needs both a
 * logging method and a branch in apply.
 */
#include "app/replay.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/object_paths.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/reflect_table.h"
#include "engine/ui.h"
#include "flow/UIManager.h"
#include "services/sdk/ServiceSdks.h"

namespace app {
namespace {

using Json = nlohmann::json;

// Written to each header and compared for equality on reading, so raising it makes recordings with
// the old number unreadable.
constexpr int kVersion = 1;
// A recording of a long soak stays well under this; a larger file is not one of ours.
constexpr std::uintmax_t kMaxRecordingBytes = 512u << 20;
// In the order of DesktopAdMediation::VideoEvent.
constexpr const char* kVideoEventNames[] = {"opened", "started", "ended", "rewarded", "closed", "show_failed"};

std::string modeOf(const Options& o) {
  if (o.monkey) return "monkey";
  if (o.autoplay) return "autoplay";
  return "frames";
}

// An unsigned number too large for int64 turns negative in the conversion and is refused as well.
bool isCount(const Json& v) { return v.is_number_integer() && v.get<std::int64_t>() >= 0; }

// The recorded options, checked and taken over into `o`; "" or what is wrong.
std::string takeHeader(const Json& h, Options& o) {
  if (!h.is_object() || h.value("smashbelt", "") != "replay")
    return "the first line is not a smashbelt recording's header";
  if (h.value("version", 0) != kVersion)
    return "recording version " + engine::describeJson(h.value("version", Json())) + "; this build reads version " +
           std::to_string(kVersion);
  // The JSON parser stores a whole number as unsigned only when it has no minus sign, so -1 and
  // 1.5 both fail here.
  if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return "\"seed\" must be a whole number of 0 or more";
  if (!h.contains("dt") || !h["dt"].is_number() || h["dt"].get<double>() < 0.0001 || h["dt"].get<double>() > 1.0)
    return "\"dt\" must be a frame time from 0.0001 to 1 seconds";
  const std::string mode = h.value("mode", "");
  if (mode != "monkey" && mode != "autoplay" && mode != "frames") return "\"mode\" must be monkey, autoplay or frames";
  if (!h.contains("clock") || !h["clock"].is_string()) return "\"clock\" must be decimal ticks in a string";
  // Stays -1 when sscanf finds no number.
  std::int64_t ticks = -1;
  const std::string clock = h["clock"].get<std::string>();
  if (std::sscanf(clock.c_str(), "%" SCNd64, &ticks) != 1 || ticks < 0 || ticks > engine::App::kMaxTicks)
    return "\"clock\" must be decimal ticks in a string, within years 1 to 9999";
  if (h.contains("set")) {
    if (!h["set"].is_array()) return "\"set\" must be a list of overrides";
    for (const Json& s : h["set"])
      if (!s.is_string()) return "\"set\" must be a list of overrides";
  }
  if (h.contains("content") && !h["content"].is_string()) return "\"content\" must be a folder";
  // Nothing in `o` is touched before this point, so a refused header leaves the options as they
  // were.
  o.seed = h["seed"].get<unsigned long long>();
  o.frameSeconds = h["dt"].get<float>();
  o.overrides = h.value("set", std::vector<std::string>{});
  // A folder given on the command line wins over the recorded one.
  if (o.contentDir.empty()) o.contentDir = h.value("content", "");
  o.headless = true;
  // The inputs come from the file, so neither bot nor monkey may add its own. The recorded mode
  // stays in the header, where checksInvariants reads it.
  o.autoplay = o.monkey = false;
  o.frames.reset();
  o.levels.reset();
  return {};
}

// Several inputs may share a frame: 10, 10, 12 passes, and a following 11 is refused.
std::string checkEvent(const Json& e, std::int64_t lastFrame) {
  if (!e.is_object() || !e.contains("frame") || !isCount(e["frame"]))
    return "\"frame\" must be a whole number of 0 or more";
  if (e["frame"].get<std::int64_t>() < lastFrame) return "the frames go back in time";
  if (!e.contains("op") || !e["op"].is_string()) return "\"op\" must name the input";
  return {};
}

}  // namespace

// The first rule that is broken gives the message, so the order decides which one the user sees.
std::string checkReplayOptions(const Options& o) {
  const bool recorded = o.monkey || !o.record.empty();
  if (!o.replay.empty() && (recorded || o.autoplay || o.driver || o.frames))
    return "--replay plays the recorded run as it was: it takes no --monkey, --record, --autoplay, --driver or "
           "--frames";
  if (o.monkey && (o.autoplay || o.driver)) return "--monkey plays alone: not with --autoplay or --driver";
  if ((recorded || !o.replay.empty()) && !o.prefsFile.empty())
    return "recorded, replayed and monkey runs play on a fresh store in memory, so they take no --prefs";
  if (recorded && !o.headless)
    return "--monkey and --record need --headless (the input is taken at the headless backend)";
  if (!o.record.empty() && o.driver) return "--record does not record driver sessions";
  // A driver's frames come from its requests, a window's from the wall clock: neither repeats.
  if (o.stateHash && (o.driver || !o.headless))
    return "--state-hash hashes a headless run of its own: it needs --headless and takes no --driver";
  return {};
}

std::string loadReplay(Options& o) {
  const std::string shown = "replay file " + o.replay;
  std::error_code ec;
  // The overloads taking an error_code report a missing file through `ec` instead of throwing.
  const auto size = std::filesystem::file_size(o.replay, ec);
  if (ec || !std::filesystem::is_regular_file(o.replay, ec)) return shown + ": not a readable file";
  // The shift turns bytes back into megabytes: 536870912 >> 20 is 512.
  if (size > kMaxRecordingBytes) return shown + ": larger than " + std::to_string(kMaxRecordingBytes >> 20) + " MB";
  std::ifstream in(o.replay);
  if (!in) return shown + ": cannot be opened";
  auto rec = std::make_shared<Recording>();
  std::string line, error;
  long number = 0;
  bool ended = false;
  std::int64_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = shown + ", line " + std::to_string(number);
    // Tested before parsing, so whatever follows the "end" line is refused, even when it is not
    // JSON.
    if (ended) return where + ": input after the \"end\" line";
    Json j;
    if (!engine::parseJson(line, where, j, error)) return error;
    if (number == 1) {
      // From here on `o` holds the recorded options, even if a later line makes the load fail.
      if (const std::string bad = takeHeader(j, o); !bad.empty()) return where + ": " + bad;
      rec->header = j;
      continue;
    }
    if (const std::string bad = checkEvent(j, lastFrame); !bad.empty()) return where + ": " + bad;
    lastFrame = j["frame"].get<std::int64_t>();
    if (j["op"] == "end") {
      if (!j.contains("hash") || !j["hash"].is_string()) return where + ": the \"end\" line needs its \"hash\"";
      rec->endFrame = lastFrame;
      rec->hash = j["hash"].get<std::string>();
      rec->endNote = j.value("broken", "");
      ended = true;
      continue;
    }
    rec->events.push_back(std::move(j));
  }
  if (number == 0) return shown + ": empty";
  if (!ended) return shown + ": no \"end\" line (the recorded run did not finish writing it)";
  // Set only once the whole file has passed, so a failed load never leaves half a recording in the
  // options.
  o.replaying = std::move(rec);
  return {};
}

// The clock goes out as a string because tick counts such as 639028656000000000 lie above 2^53,
// where a reader that keeps numbers as doubles would round them. The frame time survives as a
// number: a float widened to double is printed with enough digits to come back as the same float.
Json recordingHeader(const Options& o, std::int64_t clockStartTicks) {
  Json h = {{"smashbelt", "replay"}, {"version", kVersion},  {"mode", modeOf(o)},
            {"seed", o.seed},        {"dt", o.frameSeconds}, {"clock", std::to_string(clockStartTicks)},
            {"set", o.overrides}};
  if (!o.contentDir.empty()) h["content"] = o.contentDir;
  // What the run was asked for, for a reader: the replay plays to the recorded end frame.
  if (o.frames) h["frames"] = *o.frames;
  if (o.levels) h["levels"] = *o.levels;
  if (o.monkey) h["events"] = o.events;
  return h;
}

bool writeRecording(const std::string& file, const Recording& r, std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  if (out) {
    out << r.header.dump() << '\n';
    for (const Json& e : r.events) out << e.dump() << '\n';
    Json end = {{"frame", r.endFrame}, {"op", "end"}, {"hash", r.hash}};
    if (!r.endNote.empty()) end["broken"] = r.endNote;
    out << end.dump() << '\n';
    // Pushes buffered output to the file now, so that a full disk shows in the stream's state
    // tested below.
    out.flush();
  }
  if (out) return true;
  error = "cannot write the recording " + file;
  return false;
}

void hashText(std::uint64_t& h, std::string_view text) {
  for (const char c : text) {
    // Through unsigned char, because a signed char of 0x80 or more would be sign-extended and flip
    // the upper bits of the hash too.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  h ^= 0xff;  // a separator no text holds, so "ab"+"c" differs from "a"+"bc"
  h *= 0x100000001b3ull;
}

// Chains one hashText call per fact, so the order of the calls is part of the result, and adding,
// dropping or moving one changes the hash that existing recordings are compared with. Half a
// microsecond is added before the cast to round: 0.0166667 s gives 16667. Without a UIManager no
// score is hashed. The quote after "=" keeps a stored string "5" apart from the integer 5.
std::string stateHash(engine::Engine& e) {
  std::uint64_t h = kHashStart;
  const engine::Scene* scene = e.activeScene();
  char facts[160];
  // Game time as whole microseconds: the same digits on every build.
  std::snprintf(facts, sizeof facts, "frame=%" PRId64 " time_us=%lld", e.time().frameCount,
                static_cast<long long>(e.time().time * 1e6 + 0.5));
  hashText(h, facts);
  hashText(h, scene ? scene->name : "-");
  if (const UIManager* ui = UIManager::Instance.get()) hashText(h, "score=" + std::to_string(ui->Score));
  for (const auto& [key, value] : e.prefs().ints()) hashText(h, key + "=" + std::to_string(value));
  for (const auto& [key, value] : e.prefs().strings()) hashText(h, key + "=\"" + value);
  // 16 hex digits and the terminating null.
  char out[17];
  std::snprintf(out, sizeof out, "%016" PRIx64, h);
  return out;
}

// Without `listen`, or with a backend that is not the headless one, backend_ stays null and
// scripted input is not logged.
InputLog::InputLog(engine::Engine& engine, bool listen) : engine_(engine) {
  if (!listen) return;
  backend_ = dynamic_cast<platform::HeadlessBackend*>(&engine.backend());
  if (backend_) backend_->setListener(this);
}

// The backend holds a plain pointer to this log, which would dangle after destruction.
InputLog::~InputLog() {
  if (backend_) backend_->setListener(nullptr);
}

// The stamp is the frame count at the moment of the call; a replay applies the event once its own
// count has reached that number.
void InputLog::log(Json event) {
  event["frame"] = engine_.time().frameCount;
  events_.push_back(std::move(event));
}

void InputLog::pointerScripted(bool held) { log({{"op", "pointer"}, {"held", held}}); }

void InputLog::positionScripted(engine::Vec2 p) { log({{"op", "at"}, {"x", p.x}, {"y", p.y}}); }

void InputLog::backScripted() { log({{"op", "back"}}); }

bool InputLog::click(engine::Button& button) {
  // Logged before the press, so path and frame describe the scene the button was found in,
  // whatever its handlers change.
  log({{"op", "click"}, {"path", pathOf(button.object())}});
  return button.click();
}

bool InputLog::moveClock(std::int64_t ticks) {
  engine::App& app = engine_.app();
  std::int64_t after = 0;
  // `ticks` may be negative, and may come from a file, so the sum is checked for overflow before
  // it is compared with the range. The refusal comes ahead of log, so a move that did not happen
  // leaves no event.
  if (__builtin_add_overflow(app.localTicks(), ticks, &after) || after < 0 || after > engine::App::kMaxTicks)
    return false;
  log({{"op", "clock"}, {"ticks", ticks}});
  app.advanceClock(ticks);
  return true;
}

bool InputLog::setAdAvailable(bool available) {
  sdk::DesktopAdMediation* ads = sdk::ServiceSdks::of(engine_).desktopAds();
  if (!ads) return false;
  log({{"op", "ad"}, {"available", available}});
  ads->setAvailable(available);
  return true;
}

bool InputLog::raiseAd(sdk::DesktopAdMediation::VideoEvent event) {
  sdk::DesktopAdMediation* ads = sdk::ServiceSdks::of(engine_).desktopAds();
  if (!ads) return false;
  // The enum value indexes kVideoEventNames, so a reordered or extended enum needs the table
  // changed with it. The name written here is what apply hands to videoEventByName.
  log({{"op", "ad"}, {"event", kVideoEventNames[static_cast<std::size_t>(event)]}});
  ads->raise(event);
  return true;
}

// Relies on checkEvent for a string "op"; the other fields are checked here, in the branch
// conditions. Clock and ad events go through the logging methods and so land in events_ again,
// which does no harm in a replay because its log is not written out.
bool InputLog::apply(const Json& e, std::string& error) {
  const std::string op = e["op"].get<std::string>();
  engine::Backend& backend = engine_.backend();
  const auto number = [&](const char* key) { return e.contains(key) && e[key].is_number(); };
  const auto flag = [&](const char* key) { return e.contains(key) && e[key].is_boolean(); };
  if (op == "pointer" && flag("held")) {
    backend.scriptPointer(e["held"].get<bool>());
  } else if (op == "at" && number("x") && number("y")) {
    backend.scriptPointerPosition({e["x"].get<float>(), e["y"].get<float>()});
  } else if (op == "back") {
    backend.scriptBack();
  } else if (op == "click" && e.contains("path") && e["path"].is_string()) {
    engine::SceneObject* o = findByPath(engine_.world(), e["path"].get<std::string>(), error);
    engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b) {
      // Replaces the message of findByPath, so a missing object and an object without a Button
      // read the same.
      error = "no control at \"" + engine::clipped(e["path"].get<std::string>()) + "\"";
      return false;
    }
    b->click();
  } else if (op == "clock" && e.contains("ticks") && e["ticks"].is_number_integer()) {
    if (!moveClock(e["ticks"].get<std::int64_t>())) {
      error = "the clock move would leave years 1 to 9999";
      return false;
    }
  } else if (op == "ad" && flag("available")) {
    // The comma expression sets the message and returns false.
    if (!setAdAvailable(e["available"].get<bool>())) return error = "no desktop ad SDK to tell", false;
  } else if (op == "ad" && e.contains("event") && e["event"].is_string()) {
    sdk::DesktopAdMediation::VideoEvent event{};
    if (!sdk::DesktopAdMediation::videoEventByName(e["event"].get<std::string>(), event))
      return error = "unknown video event " + engine::describeJson(e["event"]), false;
    if (!raiseAd(event)) return error = "no desktop ad SDK to tell", false;
  } else {
    // Also reached by a known op whose field is missing or of the wrong type, such as a "pointer"
    // with "held" set to 1.
    error = "unknown input " + engine::clipped(e.dump());
    return false;
  }
  return true;
}

}  // namespace app
