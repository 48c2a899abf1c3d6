/*
 * Builds the services in order of need: the server address before the client that uses it, the
 * opener before the share and update services that call it. The destructor takes users down before
 * what they use.
 */
#include "app/live_services.h"

#include "platform/core/log.h"

namespace tb {

LiveServices::LiveServices(const Settings& settings, const std::filesystem::path& dataDir, World& world) {
  MainThreadQueue& queue = world.mainThread();
  ads = std::make_unique<DesktopAdsService>(world);
  DesktopNotificationService::Options reminders;
  reminders.bookFile = dataDir / "reminders.sqlite";
  notifications = std::make_unique<DesktopNotificationService>(queue, std::move(reminders));
  rooms = std::make_unique<RoomsHosting>(settings, queue, false);

  GameServicesClientConfig servicesConfig;
  // An empty address selects the built-in server. If it fails to start, its client configuration
  // is still used, so the game services object exists either way and the game goes on signed out.
  if (settings.get("services.url").empty()) {
    EmbeddedGameServicesOptions options;
    options.dataDir = dataDir;
    options.port = settings.getInt("services.port", 0);
    embeddedServices = std::make_unique<EmbeddedGameServices>(options);
    if (!embeddedServices->start()) logWarning("game services: the built-in server did not start; playing signed out");
    servicesConfig = embeddedServices->clientConfig();
  } else {
    servicesConfig.serverUrl = settings.get("services.url");
    servicesConfig.dataDir = dataDir;
  }
  gameServices = std::make_unique<HttpGameServices>(servicesConfig, queue);

  opener = std::make_unique<DesktopOpener>();
  // The callbacks capture the opener object itself, not this local name, so they stay valid after
  // the constructor for as long as opener lives.
  DesktopOpener& open = *opener;
  share = std::make_unique<DesktopShareService>(world, [&open](const std::string& path) { return open.open(path); });
  appUpdate = std::make_unique<DesktopAppUpdateService>(
      DesktopUpdateConfig{servicesConfig, world.appVersion, settings.get("store.link")}, queue,
      [&open](const std::string& link) { return open.open(link); });
}

// Clients go before the servers they talk to.
LiveServices::~LiveServices() {
  appUpdate.reset();
  share.reset();
  opener.reset();
  ads.reset();
  notifications.reset();
  gameServices.reset();
  rooms.reset();
  embeddedServices.reset();
}

}  // namespace tb
