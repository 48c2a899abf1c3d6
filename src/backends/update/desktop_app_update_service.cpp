/*
 * Finds out whether a newer version exists and tells the listeners when asked to. ask sends the
 * question to the worker, and the answer is posted back to answered, which settles state_.
 * checkForUpdate reports from that state, or leaves reportWhenAnswered_ set while an answer is
 * pending.
 */
#include "backends/update/desktop_app_update_service.h"

#include <utility>

#include "backends/game_services/request_worker.h"
#include "backends/update/app_version.h"
#include "platform/core/log.h"

namespace tb {

DesktopAppUpdateService::DesktopAppUpdateService(DesktopUpdateConfig config, MainThreadQueue& queue,
                                                 std::function<bool(const std::string&)> openLink)
    : config_(std::move(config)),
      openLink_(std::move(openLink)),
      poster_(queue),
      worker_(std::make_unique<RequestWorker>(config_.server)) {
  // Runs in the body, when the members the request uses have been built.
  ask();
}

DesktopAppUpdateService::~DesktopAppUpdateService() = default;

void DesktopAppUpdateService::ask() {
  state_ = State::Asking;
  worker_->submit([this](ApiConnection& api) {
    const ApiResponse r = api.callPublic("GET", "/v1/app/version");
    std::string latest;
    int code = 0;
    bool ok = r.ok() && r.body.is_object();
    if (ok) {
      const auto v = r.body.find("latestVersion");
      const auto c = r.body.find("versionCode");
      ok = v != r.body.end() && v->is_string();
      if (ok) latest = v->get<std::string>();
      // The code is optional: without a whole number here it stays 0 and the answer still counts.
      if (c != r.body.end() && c->is_number_integer()) code = c->get<int>();
    }
    // The fields are not touched on the worker's side; only the posted task changes them.
    poster_.post([this, ok, latest = std::move(latest), code] { answered(ok, latest, code); });
  });
}

void DesktopAppUpdateService::answered(bool ok, std::string latest, int versionCode) {
  const std::optional<int> order = ok ? compareVersions(latest, config_.runningVersion) : std::nullopt;
  if (!order) {
    log(ok ? "update: the server's latest version \"" + latest + "\" is not a version; not offering it"
           : "update: could not ask the server for the latest version");
    state_ = State::Unknown;
    // Dropped on failure, so a later answer reports only if checkForUpdate is called again.
    reportWhenAnswered_ = false;
    return;
  }
  latestVersion_ = std::move(latest);
  versionCode_ = versionCode;
  state_ = *order > 0 ? State::Available : State::UpToDate;
  if (state_ == State::Available) log("update: version " + latestVersion_ + " is available");
  if (std::exchange(reportWhenAnswered_, false)) reportAvailable();
}

void DesktopAppUpdateService::checkForUpdate() {
  switch (state_) {
    case State::Asking:
      reportWhenAnswered_ = true;
      break;
    case State::Unknown:
      reportWhenAnswered_ = true;
      ask();
      break;
    case State::Available:
    case State::Started:
      reportAvailable();
      break;
    case State::UpToDate:
      break;
  }
}

void DesktopAppUpdateService::reportAvailable() {
  if (state_ != State::Available && state_ != State::Started) return;
  // Posted, so listeners are not called from inside checkForUpdate. The code is captured now and
  // does not depend on later answers.
  poster_.post([this, code = versionCode_] {
    listeners_.each([code](const AppUpdateListener& l) {
      if (l.onUpdateAvailable) l.onUpdateAvailable(code);
    });
  });
}

bool DesktopAppUpdateService::startUpdate() {
  // Started is allowed too, so the player can open the page again.
  if (state_ != State::Available && state_ != State::Started) return false;
  if (!openLink_ || !openLink_(config_.downloadPage)) return false;
  state_ = State::Started;
  return true;
}

}  // namespace tb
