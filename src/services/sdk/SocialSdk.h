#pragma once
// The social network SDK as the game uses it: start-up, app activation,
// login, logout, link sharing, graph queries and purchase logging.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class HttpMethod { GET, POST, DELETE };

struct GraphResult {
  std::string rawResult;  // the response text as the network sent it
};

class SocialSdk {
 public:
  using InitDelegate = std::function<void()>;
  // true: the game is shown again; false: the SDK's own screen covers it.
  using HideDelegate = std::function<void(bool isGameShown)>;
  using GraphDelegate = std::function<void(const GraphResult&)>;

  virtual ~SocialSdk() = default;

  virtual bool isInitialized() = 0;
  virtual void activateApp() = 0;
  // Completes later, on the frame loop, by calling `onInitComplete`.
  virtual void init(InitDelegate onInitComplete, HideDelegate onHide, std::optional<std::string> storedLogin) = 0;
  virtual void logInWithReadPermissions(const std::vector<std::string>& permissions) = 0;
  virtual void logOut() = 0;
  virtual void shareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                         const std::string& photoUrl) = 0;
  // The answer arrives later, on the frame loop.
  virtual void api(const std::string& path, HttpMethod method, GraphDelegate onResult) = 0;
  virtual void logPurchase(float amount, const std::string& currency,
                           const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace sdk
