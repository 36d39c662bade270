/*
 * Loads the service settings from JSON and keeps one copy per engine. On first use, of() reads the
 * file, parse checks each value and collects the problems, and the result is stored in a
 * SettingsHolder that later calls return. Calling install beforehand means the file is not read at
 * all. Text values are driven by a table, while the three ads values of other types have their own
 * checks in parse.
 */
#include "services/sdk/ServiceSettings.h"

#include <cctype>
#include <memory>

#include "engine/content.h"
#include "engine/engine.h"
#include "engine/reflect_table.h"

namespace {

constexpr const char* kFile = "settings.json";

// The engine owns the settings once read, so each engine reports a bad file once.
class SettingsHolder : public engine::FrameSystem {
 public:
  explicit SettingsHolder(ServiceSettings s) : settings(std::move(s)) {}
  ServiceSettings settings;
};

enum class Form { Text, Uuid };

struct TextEntry {
  const char* group;
  const char* key;
  std::string ServiceSettings::*member;
  Form form;
};

// A row here is enough to make a text setting both recognised and read. Form::Uuid adds the
// identifier check.
constexpr TextEntry kTexts[] = {
    {"ads", "appKey", &ServiceSettings::adMediationAppKey, Form::Text},
    {"ads", "rewardName", &ServiceSettings::rewardName, Form::Text},
    {"attribution", "devKey", &ServiceSettings::attributionDevKey, Form::Text},
    {"attribution", "starterDevKey", &ServiceSettings::attributionStarterDevKey, Form::Text},
    {"push", "appId", &ServiceSettings::pushAppId, Form::Uuid},
    {"push", "starterAppId", &ServiceSettings::pushStarterAppId, Form::Uuid},
    {"store", "packageName", &ServiceSettings::packageName, Form::Text},
    {"share", "link", &ServiceSettings::shareLink, Form::Text},
    {"share", "title", &ServiceSettings::shareTitle, Form::Text},
    {"share", "description", &ServiceSettings::shareDescription, Form::Text},
    {"social", "friendsResponse", &ServiceSettings::friendsResponse, Form::Text},
    {"legal", "privacyUrl", &ServiceSettings::privacyUrl, Form::Text},
    {"legal", "termsUrl", &ServiceSettings::termsUrl, Form::Text},
};

// Settings that are not text. Each needs its own block in parse as well; a name missing here would
// be reported as unknown even though it is read.
const char* const kOtherKeys[] = {"ads.rewardedVideoAvailable", "ads.videoSeconds", "ads.rewardAmount"};

bool isKnown(const std::string& group, const std::string& key) {
  const std::string path = group + "." + key;
  for (const TextEntry& e : kTexts)
    if (path == std::string(e.group) + "." + e.key) return true;
  for (const char* k : kOtherKeys)
    if (path == k) return true;
  return false;
}

// Checks every level before indexing, because operator[] on a const JSON object requires the key
// to exist. The pointer refers into root and lasts only as long as it does.
const nlohmann::json* valueAt(const nlohmann::json& root, const char* group, const char* key) {
  if (!root.contains(group) || !root[group].is_object() || !root[group].contains(key)) return nullptr;
  return &root[group][key];
}

}  // namespace

ServiceSettings ServiceSettings::parse(const nlohmann::json& root, std::vector<std::string>& problems) {
  ServiceSettings s;
  if (!root.is_object()) {
    problems.push_back("expected an object of groups, got " + engine::describeJson(root));
    return s;
  }
  // The first pass only reports misplaced groups and unknown names; a bad entry does not stop the
  // others from being read below.
  for (const auto& [group, values] : root.items()) {
    if (!values.is_object()) {
      problems.push_back(group + ": expected an object, got " + engine::describeJson(values));
      continue;
    }
    for (const auto& [key, v] : values.items())
      if (!isKnown(group, key)) problems.push_back(group + "." + key + ": unknown setting");
  }
  for (const TextEntry& e : kTexts) {
    const nlohmann::json* v = valueAt(root, e.group, e.key);
    if (!v) continue;
    const std::string path = std::string(e.group) + "." + e.key;
    if (!v->is_string()) {
      problems.push_back(path + ": expected a string, got " + engine::describeJson(*v));
      continue;
    }
    const std::string text = v->get<std::string>();
    // An empty identifier is accepted and means none is configured.
    if (e.form == Form::Uuid && !text.empty() && !isUuid(text)) {
      // The value is a key: say what is wrong without showing it.
      problems.push_back(path + ": expected a 36-character identifier (8-4-4-4-12 hexadecimal digits), got " +
                         std::to_string(text.size()) + " characters");
      continue;
    }
    s.*e.member = text;
  }
  if (const nlohmann::json* v = valueAt(root, "ads", "rewardedVideoAvailable")) {
    if (v->is_boolean())
      s.rewardedVideoAvailable = v->get<bool>();
    else
      problems.push_back("ads.rewardedVideoAvailable: expected true or false, got " + engine::describeJson(*v));
  }
  if (const nlohmann::json* v = valueAt(root, "ads", "videoSeconds")) {
    // The range is tested as a double before narrowing to float: 0 is refused, 600 is accepted.
    if (v->is_number() && v->get<double>() > 0 && v->get<double>() <= 600)
      s.videoSeconds = v->get<float>();
    else
      problems.push_back("ads.videoSeconds: expected seconds above 0 and at most 600, got " + engine::describeJson(*v));
  }
  if (const nlohmann::json* v = valueAt(root, "ads", "rewardAmount")) {
    // A number written as 5.0 is refused because JSON parsing makes it a float. Testing the range
    // as long long first keeps the narrowing to int from overflowing.
    if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 1'000'000)
      s.rewardAmount = v->get<int>();
    else
      problems.push_back("ads.rewardAmount: expected a whole number from 0 to 1000000, got " +
                         engine::describeJson(*v));
  }
  return s;
}

const ServiceSettings& ServiceSettings::of(engine::Engine& e) {
  if (auto* held = e.system<SettingsHolder>()) return held->settings;
  nlohmann::json root;
  std::string error;
  ServiceSettings s;
  if (e.content().directory().empty()) {
    // Without a content folder a relative read would find whatever file the working directory holds.
    e.log().write(std::string(kFile) +
                  ": no content folder is loaded; the services start with empty keys and "
                  "addresses and no rewarded video");
  } else if (!e.content().readJson(kFile, root, error)) {
    e.log().write(error + "; the services start with empty keys and addresses and no rewarded video");
  } else {
    std::vector<std::string> problems;
    s = parse(root, problems);
    if (!problems.empty()) {
      std::string line = std::string(kFile) + ": ";
      // Joins all problems into one line, so two of them read "settings.json: first; second".
      for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
      e.log().write(line + " (those values stay empty)");
    }
  }
  // The holder is added even when reading failed, so the file is not tried again and the message
  // is not repeated.
  return static_cast<SettingsHolder&>(e.addSystem(std::make_unique<SettingsHolder>(std::move(s)))).settings;
}

// An existing holder is overwritten in place, so references obtained from of() stay valid and show
// the new values.
void ServiceSettings::install(engine::Engine& e, ServiceSettings settings) {
  if (auto* held = e.system<SettingsHolder>())
    held->settings = std::move(settings);
  else
    e.addSystem(std::make_unique<SettingsHolder>(std::move(settings)));
}

std::string ServiceSettings::masked(const std::string& key) {
  if (key.empty()) return "";
  // Four visible characters would give away too much of a short key: 11 characters yield "****",
  // while 12 yield the first four and "...".
  if (key.size() < 12) return "****";
  // A prefix with punctuation, a space or a non-ASCII byte is hidden as well. The cast is needed
  // because isalnum is undefined for negative char values.
  for (std::size_t i = 0; i < 4; ++i)
    if (!std::isalnum(static_cast<unsigned char>(key[i]))) return "****";
  return key.substr(0, 4) + "...";
}

bool ServiceSettings::isUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The groups 8-4-4-4-12 put dashes at 8, 8+1+4 = 13, 18 and 23, leaving 32 hexadecimal digits
    // of either case.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}
