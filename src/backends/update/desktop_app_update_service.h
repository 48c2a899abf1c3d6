#pragma once
// The in-app update of the desktop, which has no store to download from: it asks the
// game-services server for the latest version (GET /v1/app/version) and, when that is newer
// than the running one, reports it; starting the update opens the download page. Nothing is
// downloaded here, so there is never download progress, nor a downloaded update to complete.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "backends/game_services/client_config.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/app_update_listeners.h"
#include "platform/services/app_update_service.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class RequestWorker;

struct DesktopUpdateConfig {
  GameServicesClientConfig server;
  std::string runningVersion;
  std::string downloadPage;  // the store link
};

class DesktopAppUpdateService : public AppUpdateService {
 public:
  enum class State { Asking, UpToDate, Available, Started, Unknown };

  // Asks the server at once. `openLink` hands the download page to the desktop
  // (DesktopOpener::open); false when nothing took it.
  DesktopAppUpdateService(DesktopUpdateConfig config, MainThreadQueue& queue,
                          std::function<bool(const std::string& link)> openLink);
  ~DesktopAppUpdateService() override;

  int subscribe(AppUpdateListener listener) override { return listeners_.add(std::move(listener)); }
  void unsubscribe(int id) override { listeners_.remove(id); }
  // Reports an available update to the listeners once the server has answered (at once when it
  // already has); asks again when the last question failed.
  void checkForUpdate() override;
  // Opens the download page; false when no newer version is known or nothing opened it.
  bool startUpdate() override;
  // Always false: nothing was downloaded.
  bool completeUpdate() override { return false; }

  State state() const { return state_; }
  const std::string& latestVersion() const { return latestVersion_; }

 private:
  void ask();
  void answered(bool ok, std::string latest, int versionCode);
  void reportAvailable();

  DesktopUpdateConfig config_;
  std::function<bool(const std::string&)> openLink_;
  GuardedPoster poster_;
  AppUpdateListeners listeners_;
  State state_ = State::Asking;
  bool reportWhenAnswered_ = false;
  std::string latestVersion_;
  int versionCode_ = 0;
  // Last, so it stops (and joins) before the members its work uses go away.
  std::unique_ptr<RequestWorker> worker_;
};

}  // namespace tb
