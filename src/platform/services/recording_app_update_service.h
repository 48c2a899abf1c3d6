#pragma once
// An in-app update driven by hand: offer a version, report download progress, finish the
// download. Steps out of order are refused, as the store's service refuses them.
#include <cstdint>
#include <utility>

#include "platform/services/app_update_listeners.h"
#include "platform/services/app_update_service.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class RecordingAppUpdateService : public AppUpdateService {
 public:
  enum class State { UpToDate, Available, Downloading, Downloaded, Installed };

  explicit RecordingAppUpdateService(MainThreadQueue& queue) : poster_(queue) {}

  // The store now has `versionCode`; the next check reports it.
  void offerUpdate(int versionCode);
  // The store no longer offers the version it offered (one being downloaded goes on).
  void withdrawUpdate();
  // Only while downloading; false otherwise.
  bool reportProgress(std::int64_t bytesDownloaded, std::int64_t totalBytes);
  bool finishDownload();

  State state() const { return state_; }
  int checks() const { return checks_; }
  // Every time the game asked to complete an update, refused or not.
  int completions() const { return completions_; }

  int subscribe(AppUpdateListener listener) override { return listeners_.add(std::move(listener)); }
  void unsubscribe(int id) override { listeners_.remove(id); }
  void checkForUpdate() override;
  bool startUpdate() override;
  bool completeUpdate() override;

 private:
  // Delivers to the listeners subscribed when the event runs, not when it was raised.
  template <typename Call>
  void deliver(Call call);

  GuardedPoster poster_;
  AppUpdateListeners listeners_;
  State state_ = State::UpToDate;
  int versionCode_ = 0;
  int checks_ = 0;
  int completions_ = 0;
};

}  // namespace tb
