/*
 * Simulates a social SDK whose answers arrive later. The init and api methods only store the
 * request with its frame number, and pump completes it in a later frame and calls the delegate.
 * The remaining requests are just recorded. Delegates may call back into this object, so pump and
 * raiseHide settle or copy their state before running one.
 */
#include "services/sdk/DesktopSocial.h"

#include "engine/engine.h"
#include "services/sdk/ServiceSettings.h"

namespace sdk {
namespace {
const char* methodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::GET: return "GET";
    case HttpMethod::POST: return "POST";
    case HttpMethod::DELETE: return "DELETE";
  }
  return "?";
}
}  // namespace

// The response text is copied here, so settings installed later do not change it; setGraphResponse
// does.
DesktopSocial::DesktopSocial(engine::Engine& e)
    : DesktopSdk(e, "social"), graphResponse_(ServiceSettings::of(e).friendsResponse) {}

bool DesktopSocial::isInitialized() {
  record("is_initialized", {{"initialized", initialized_}});
  return initialized_;
}

void DesktopSocial::activateApp() { record("activate"); }

void DesktopSocial::init(InitDelegate onInitComplete, HideDelegate onHide, std::optional<std::string> storedLogin) {
  // Only the presence of a stored login is recorded, not its text.
  record("init", {{"storedLogin", storedLogin.has_value()}});
  onInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHide);
  initPending_ = true;
  // A second init before completion replaces both callbacks and restarts the wait.
  initAskedInFrame_ = engine().time().frameCount;
}

void DesktopSocial::logInWithReadPermissions(const std::vector<std::string>& permissions) {
  record("login", {{"permissions", permissions}});
  log("login asked for " + std::to_string(permissions.size()) + " read permission(s)");
}

void DesktopSocial::logOut() { record("logout"); }

void DesktopSocial::shareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                              const std::string& photoUrl) {
  record("share", {{"contentUrl", contentUrl}, {"title", title}, {"description", description}, {"photoUrl", photoUrl}});
  log("shared " + contentUrl);
}

void DesktopSocial::api(const std::string& path, HttpMethod method, GraphDelegate onResult) {
  record("graph", {{"path", path}, {"method", methodName(method)}});
  // The response is fixed when the query is asked, so a later setGraphResponse affects only later
  // queries.
  queries_.push_back({path, graphResponse_, std::move(onResult), engine().time().frameCount});
}

void DesktopSocial::logPurchase(float amount, const std::string& currency,
                                const std::map<std::string, std::string>& parameters) {
  record("purchase", {{"amount", amount}, {"currency", currency}, {"parameters", parameters}});
}

bool DesktopSocial::raiseHide(bool isGameShown) {
  if (!onHide_) return false;
  record("event", {{"event", "hide"}, {"shown", isGameShown}});
  HideDelegate h = onHide_;  // the callback may re-initialise the SDK
  h(isGameShown);
  return true;
}

void DesktopSocial::pump(float) {
  const std::int64_t frame = engine().time().frameCount;
  // An init asked for in frame 10 is still pending in a pump of frame 10 and completes in that of
  // frame 11.
  if (initPending_ && frame > initAskedInFrame_) {
    // Cleared before the callback runs, so an init made inside it stays pending.
    initPending_ = false;
    initialized_ = initSucceeds_;
    record("event", {{"event", "init_complete"}, {"initialized", initialized_}});
    if (InitDelegate done = onInit_) done();
  }
  // Answers asked for during this pass wait for the next frame.
  std::vector<PendingQuery> due;
  // Due queries are moved out first, because a delegate calling api would grow queries_ and
  // invalidate the iterator.
  for (auto it = queries_.begin(); it != queries_.end();) {
    if (it->askedInFrame < frame) {
      due.push_back(std::move(*it));
      it = queries_.erase(it);
    } else {
      ++it;
    }
  }
  for (PendingQuery& q : due) {
    record("event", {{"event", "graph_result"}, {"path", q.path}, {"length", q.response.size()}});
    if (q.onResult) q.onResult(GraphResult{q.response});
  }
}

}  // namespace sdk
