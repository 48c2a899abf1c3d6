#pragma once
// The app store's in-app update: reports an available version, the download's progress and
// its end; the game starts the update and completes it (installs and restarts) once downloaded.
// Events reach listeners on the main thread.
#include <cstdint>
#include <functional>

namespace tb {

struct AppUpdateListener {
  std::function<void(int versionCode)> onUpdateAvailable;
  std::function<void(std::int64_t bytesDownloaded, std::int64_t totalBytes)> onDownloading;
  std::function<void()> onDownloaded;
};

class AppUpdateService {
 public:
  virtual ~AppUpdateService() = default;

  // Returns an id for unsubscribe(); a listener removed before an event is delivered misses it.
  virtual int subscribe(AppUpdateListener listener) = 0;
  virtual void unsubscribe(int id) = 0;

  virtual void checkForUpdate() = 0;
  // Each returns false when the update is not in the state it needs (nothing available, or not
  // downloaded yet).
  virtual bool startUpdate() = 0;
  virtual bool completeUpdate() = 0;
};

}  // namespace tb
