/*
 * Steps an update through its states by hand and tells the listeners through the main-thread
 * queue. Starting needs Available, progress and finishing need Downloading, and completing needs
 * Downloaded; a call in another state returns false and leaves the state alone.
 */
#include "platform/services/recording_app_update_service.h"

#include <utility>

namespace tb {

template <typename Call>
void RecordingAppUpdateService::deliver(Call call) {
  poster_.post([this, call = std::move(call)] { listeners_.each(call); });
}

void RecordingAppUpdateService::offerUpdate(int versionCode) {
  // No state is checked: an offer during a download goes back to Available, and finishDownload()
  // then returns false until startUpdate() is called again.
  versionCode_ = versionCode;
  state_ = State::Available;
}

void RecordingAppUpdateService::withdrawUpdate() {
  if (state_ == State::Available) state_ = State::UpToDate;
}

void RecordingAppUpdateService::checkForUpdate() {
  ++checks_;
  if (state_ != State::Available) return;
  // The version is copied at the check, so a new offer before the drain does not change this
  // report.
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
  ++completions_;
  if (state_ != State::Downloaded) return false;
  state_ = State::Installed;
  return true;
}

}  // namespace tb
