#include "platform/services/recording_app_update_service.h"

#include <utility>

namespace tb {

template <typename Call>
void RecordingAppUpdateService::deliver(Call call) {
  poster_.post([this, call = std::move(call)] {
    // A listener may unsubscribe itself, or another, from inside its callback: call a copy and
    // find the next one afresh.
    for (auto it = listeners_.begin(); it != listeners_.end();) {
      const int id = it->first;
      const AppUpdateListener listener = it->second;
      call(listener);
      it = listeners_.upper_bound(id);
    }
  });
}

int RecordingAppUpdateService::subscribe(AppUpdateListener listener) {
  listeners_.emplace(nextId_, std::move(listener));
  return nextId_++;
}

void RecordingAppUpdateService::offerUpdate(int versionCode) {
  versionCode_ = versionCode;
  state_ = State::Available;
}

void RecordingAppUpdateService::checkForUpdate() {
  ++checks_;
  if (state_ != State::Available) return;
  deliver([version = versionCode_](const AppUpdateListener& l) {
    if (l.onUpdateAvailable) l.onUpdateAvailable(version);
  });
}

bool RecordingAppUpdateService::startUpdate() {
  if (state_ != State::Available) return false;
  state_ = State::Downloading;
  return true;
}

bool RecordingAppUpdateService::reportProgress(std::int64_t bytesDownloaded, std::int64_t totalBytes) {
  if (state_ != State::Downloading) return false;
  deliver([bytesDownloaded, totalBytes](const AppUpdateListener& l) {
    if (l.onDownloading) l.onDownloading(bytesDownloaded, totalBytes);
  });
  return true;
}

bool RecordingAppUpdateService::finishDownload() {
  if (state_ != State::Downloading) return false;
  state_ = State::Downloaded;
  deliver([](const AppUpdateListener& l) {
    if (l.onDownloaded) l.onDownloaded();
  });
  return true;
}

bool RecordingAppUpdateService::completeUpdate() {
  if (state_ != State::Downloaded) return false;
  state_ = State::Installed;
  return true;
}

}  // namespace tb
