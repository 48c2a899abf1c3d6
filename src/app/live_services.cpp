#include "app/live_services.h"

#include "platform/core/log.h"

namespace tb {

namespace {

// "host:port" or "host" (the default port).
rooms::RoomsClientConfig roomsConfigFrom(const std::string& address, const Settings& settings) {
  rooms::RoomsClientConfig config;
  const auto colon = address.rfind(':');
  config.host = address.substr(0, colon);
  if (colon != std::string::npos) {
    const int port = std::atoi(address.c_str() + colon + 1);
    if (port > 0 && port < 65536)
      config.port = static_cast<std::uint16_t>(port);
    else
      log("settings: rooms.server has no valid port, using " + std::to_string(config.port));
  }
  config.sendRateHz = settings.getInt("rooms.send_rate", config.sendRateHz);
  return config;
}

}  // namespace

LiveServices::LiveServices(const Settings& settings, const std::filesystem::path& dataDir, World& world) {
  MainThreadQueue& queue = world.mainThread();
  ads = std::make_unique<DesktopAdsService>(world);
  DesktopNotificationService::Options reminders;
  reminders.bookFile = dataDir / "reminders.sqlite";
  notifications = std::make_unique<DesktopNotificationService>(queue, std::move(reminders));
  rooms::RoomsClientConfig roomsConfig;
  if (settings.get("rooms.server").empty()) {
    const int port = settings.getInt("rooms.port", rooms::wire::kDefaultPort);
    embeddedRooms = std::make_unique<rooms::EmbeddedRoomsServer>(static_cast<std::uint16_t>(port));
    // A taken port means another game on this machine hosts: joining it is what we want.
    if (!embeddedRooms->start()) log("rooms: port " + std::to_string(port) + " taken, joining the game hosting it");
    roomsConfig = embeddedRooms->clientConfig();
    roomsConfig.sendRateHz = settings.getInt("rooms.send_rate", roomsConfig.sendRateHz);
  } else {
    roomsConfig = roomsConfigFrom(settings.get("rooms.server"), settings);
  }
  rooms = std::make_unique<rooms::RoomsClient>(roomsConfig, queue);

  GameServicesClientConfig servicesConfig;
  if (settings.get("services.url").empty()) {
    EmbeddedGameServicesOptions options;
    options.dataDir = dataDir;
    options.port = settings.getInt("services.port", 0);
    embeddedServices = std::make_unique<EmbeddedGameServices>(options);
    if (!embeddedServices->start()) log("game services: the built-in server did not start; playing signed out");
    servicesConfig = embeddedServices->clientConfig();
  } else {
    servicesConfig.serverUrl = settings.get("services.url");
    servicesConfig.dataDir = dataDir;
  }
  gameServices = std::make_unique<HttpGameServices>(servicesConfig, queue);

  opener = std::make_unique<DesktopOpener>();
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
  embeddedRooms.reset();
}

}  // namespace tb
