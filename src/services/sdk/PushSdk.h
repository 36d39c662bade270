#pragma once
// The push-notification SDK as the game uses it: a start-up builder and the
// in-focus display mode.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

struct NotificationOpenedResult {
  std::string notificationId;
  std::string actionId;
  nlohmann::json payload;
};

// How a push that arrives while the game is in front is shown.
enum class InFocusDisplay { None = 0, InAppAlert = 1, Notification = 2 };

// Valid until the next startInit; endInit completes the start-up.
class PushInitBuilder {
 public:
  using OpenedHandler = std::function<void(const NotificationOpenedResult&)>;
  virtual ~PushInitBuilder() = default;
  virtual PushInitBuilder& handleNotificationOpened(OpenedHandler handler) = 0;
  virtual PushInitBuilder& settings(const std::map<std::string, bool>& values) = 0;
  virtual void endInit() = 0;
};

class PushSdk {
 public:
  virtual ~PushSdk() = default;
  // `secondId` empty: none.
  virtual PushInitBuilder& startInit(const std::string& appId, const std::string& secondId) = 0;
  virtual void setInFocusDisplaying(InFocusDisplay mode) = 0;
};

}  // namespace sdk
