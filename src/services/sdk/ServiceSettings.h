#pragma once
// The authored strings of the outside services and the web addresses the
// game opens, read from content/settings.json once per engine. A missing or
// malformed file (or a value of the wrong form) is reported in one log line
// and leaves the affected values at their safe defaults: empty strings, no
// rewarded video.
//
// Keys (app keys, developer keys, push identifiers) never go to the log or
// the recorded events in the clear; show them through masked().
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class ServiceSettings {
 public:
  // ads
  std::string adMediationAppKey;
  bool rewardedVideoAvailable = false;
  float videoSeconds = 5;  // length of the desktop's simulated video
  std::string rewardName;  // what the desktop's rewarded event reports
  int rewardAmount = 0;
  // attribution
  std::string attributionDevKey;         // AdInitializer
  std::string attributionStarterDevKey;  // AttributionStarter
  // push: 36-character identifiers in the grouped UUID form
  std::string pushAppId;         // AdInitializer
  std::string pushStarterAppId;  // PushStarter's built-in identifier
  // store and sharing
  std::string packageName;
  std::string shareLink;
  std::string shareTitle;
  std::string shareDescription;
  // what the desktop social SDK answers to graph queries
  std::string friendsResponse;
  // legal pages
  std::string privacyUrl;
  std::string termsUrl;

  // The engine's settings, read from its content folder on first use.
  static const ServiceSettings& of(engine::Engine& engine);
  // Replaces the engine's settings (tests, or a host that reads them elsewhere).
  static void install(engine::Engine& engine, ServiceSettings settings);

  // Reads the file's JSON; every problem found is appended to `problems`
  // and the value concerned keeps its default.
  static ServiceSettings parse(const nlohmann::json& root, std::vector<std::string>& problems);

  // "c7d3..." for a key long enough to hide behind a 4-character prefix;
  // "****" otherwise; "" for none.
  static std::string masked(const std::string& key);
  static bool isUuid(const std::string& text);
};
