#pragma once
// An in-app update driven by hand: offer a version, report download progress, finish the
// download. Steps out of order are refused, as the store's service refuses them.
#include <cstdint>
#include <map>

#include "platform/services/app_update_service.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class RecordingAppUpdateService : public AppUpdateService {
 public:
  enum class State { UpToDate, Available, Downloading, Downloaded, Installed };

  explicit RecordingAppUpdateService(MainThreadQueue& queue) : poster_(queue) {}

  // The store now has `versionCode`; the next check reports it.
  void offerUpdate(int versionCode);
  // Only while downloading; false otherwise.
  bool reportProgress(std::int64_t bytesDownloaded, std::int64_t totalBytes);
  bool finishDownload();

  State state() const { return state_; }
  int checks() const { return checks_; }

  int subscribe(AppUpdateListener listener) override;
  void unsubscribe(int id) override { listeners_.erase(id); }
  void checkForUpdate() override;
  bool startUpdate() override;
  bool completeUpdate() override;

 private:
  // Delivers to the listeners subscribed when the event runs, not when it was raised.
  template <typename Call>
  void deliver(Call call);

  GuardedPoster poster_;
  std::map<int, AppUpdateListener> listeners_;
  int nextId_ = 1;
  State state_ = State::UpToDate;
  int versionCode_ = 0;
  int checks_ = 0;
};

}  // namespace tb
