#pragma once
// The desktop's social SDK: initialisation completes on the frame after it
// is asked for, graph queries are answered on the next frame with the
// configured response text, login, logout, share and purchase are recorded,
// and the hide callback is raised on request (standing for the SDK's own
// login or share screen covering the game).
#include <vector>

#include "services/sdk/DesktopSdk.h"
#include "services/sdk/SocialSdk.h"

namespace sdk {

class DesktopSocial : public SocialSdk, public DesktopSdk {
 public:
  explicit DesktopSocial(engine::Engine& engine);

  bool isInitialized() override;
  void activateApp() override;
  void init(InitDelegate onInitComplete, HideDelegate onHide, std::optional<std::string> storedLogin) override;
  void logInWithReadPermissions(const std::vector<std::string>& permissions) override;
  void logOut() override;
  void shareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                 const std::string& photoUrl) override;
  void api(const std::string& path, HttpMethod method, GraphDelegate onResult) override;
  void logPurchase(float amount, const std::string& currency,
                   const std::map<std::string, std::string>& parameters) override;

  // False when no hide callback has been given yet.
  bool raiseHide(bool isGameShown);
  void setGraphResponse(std::string text) { graphResponse_ = std::move(text); }
  const std::string& graphResponse() const { return graphResponse_; }
  // Tests: whether a pending initialisation succeeds, and a start where the
  // SDK is initialised already.
  void setInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
  void setInitialized(bool initialized) { initialized_ = initialized; }

  void pump(float realSeconds) override;

 private:
  struct PendingQuery {
    std::string path;
    std::string response;
    GraphDelegate onResult;
    std::int64_t askedInFrame;
  };
  bool initialized_ = false;
  bool initSucceeds_ = true;
  bool initPending_ = false;
  std::int64_t initAskedInFrame_ = 0;
  InitDelegate onInit_;
  HideDelegate onHide_;
  std::string graphResponse_;
  std::vector<PendingQuery> queries_;
};

}  // namespace sdk
