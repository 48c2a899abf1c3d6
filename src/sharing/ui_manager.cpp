/*
 * Ties the app update service to a notice, a status text and a button. Enabling subscribes a set
 * of callbacks and start asks for a check; a reported version shows the notice, whose button
 * begins the update through StartUpdate. Progress and completion come back through the same
 * callbacks until disabling drops the subscription.
 */
#include "sharing/ui_manager.h"

#include "platform/core/bound_callback.h"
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
  // A held service means a listener is already registered, so enabling again without a disable in
  // between adds no second one.
  if (!update || subscription_.service) return;
  AppUpdateListener listener;
  listener.onUpdateAvailable = boundTo(*this, &UiManager::onUpdateAvailable);
  listener.onDownloading = boundTo(*this, [](UiManager& m, std::int64_t done, std::int64_t total) {
    widgets::setText(m.statusText, downloadingText(done, total));
  });
  listener.onDownloaded = boundTo(*this, &UiManager::onDownloaded);
  subscription_.service = update;
  subscription_.id = update->subscribe(std::move(listener));
}

void UiManager::onDisable() {
  if (subscription_.service) subscription_.service->unsubscribe(subscription_.id);
  // Clearing the pointer is what lets the next onEnable subscribe again.
  subscription_.service = nullptr;
}

void UiManager::onUpdateAvailable(int versionCode) {
  availableVersionCode = versionCode;
  // The version is recorded even when the scene has no notice to show.
  if (GameObject* notice = updateNotice.get()) notice->setActive(true);
}

void UiManager::onDownloaded() {
  widgets::setText(statusText, kDownloadedText);
  if (AppUpdateService* update = world().service<AppUpdateService>()) update->completeUpdate();
}

void UiManager::StartUpdate() {
  AppUpdateService* update = world().service<AppUpdateService>();
  if (!update || !update->startUpdate()) log("update: nothing to start");
}

}  // namespace tb
