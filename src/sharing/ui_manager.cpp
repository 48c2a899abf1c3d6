#include "sharing/ui_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/app_update_service.h"
#include "run/widgets.h"

namespace tb {

void UiManager::reflect(Reflector<UiManager>& r) {
  r.field("availableVersionCode", &UiManager::availableVersionCode).op("StartUpdate", &UiManager::StartUpdate);
}

std::string UiManager::downloadingText(std::int64_t bytesDownloaded, std::int64_t totalBytes) {
  return "Downloaded: " + std::to_string(bytesDownloaded) + " from a total of: " + std::to_string(totalBytes);
}

void UiManager::start() {
  if (AppUpdateService* update = world().service<AppUpdateService>()) update->checkForUpdate();
}

void UiManager::onEnable() {
  AppUpdateService* update = world().service<AppUpdateService>();
  if (!update || subscription_.service) return;
  // Events come between frames; one for a manager gone since is dropped here.
  const Ref<UiManager> self(this);
  AppUpdateListener listener;
  listener.onUpdateAvailable = [self](int versionCode) {
    if (UiManager* m = self.get()) m->onUpdateAvailable(versionCode);
  };
  listener.onDownloading = [self](std::int64_t done, std::int64_t total) {
    if (UiManager* m = self.get()) widgets::setText(m->statusText, downloadingText(done, total));
  };
  listener.onDownloaded = [self] {
    UiManager* m = self.get();
    if (!m) return;
    widgets::setText(m->statusText, kDownloadedText);
    if (AppUpdateService* u = m->world().service<AppUpdateService>()) u->completeUpdate();
  };
  subscription_.service = update;
  subscription_.id = update->subscribe(std::move(listener));
}

void UiManager::onDisable() {
  if (subscription_.service) subscription_.service->unsubscribe(subscription_.id);
  subscription_.service = nullptr;
}

void UiManager::onUpdateAvailable(int versionCode) {
  availableVersionCode = versionCode;
  if (GameObject* notice = updateNotice.get()) notice->setActive(true);
}

void UiManager::StartUpdate() {
  AppUpdateService* update = world().service<AppUpdateService>();
  if (!update || !update->startUpdate()) log("update: nothing to start");
}

}  // namespace tb
