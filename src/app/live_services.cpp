/*
 * Builds the services a windowed game talks to and wires them to the world, its main-thread queue
 * and the settings. An empty "services.url" starts a game-services server inside the process;
 * otherwise the configured address is used. Either way one client configuration results, shared by
 * the game-services client and the update service. Share and update both open things through the
 * same opener, which therefore has to outlive them.
 */
#include "app/live_services.h"

#include <cstdlib>

#include "platform/core/log.h"

namespace tb {

float adFillRate(const Settings& settings) {
  const std::string& text = settings.get("ads.fill_rate");
  char* end = nullptr;
  const float rate = std::strtof(text.c_str(), &end);
  // The parse must use up the whole text: "0.5" passes, "0.5x" stops early and is refused. Empty
  // text needs its own test because there the end pointer equals the start. Writing the range as a
  // negated condition also refuses NaN, which fails both comparisons.
  if (text.empty() || end != text.c_str() + text.size() || !(rate >= 0.0f && rate <= 1.0f)) {
    logWarning("settings: ads.fill_rate \"" + text + "\" is not a number from 0 to 1; every ad request fills");
    return 1.0f;
  }
  return rate;
}

LiveServices::LiveServices(const Settings& settings, const std::filesystem::path& dataDir, World& world) {
  MainThreadQueue& queue = world.mainThread();
  DesktopAdsService::Timing adTiming;
  adTiming.fillRate = adFillRate(settings);
  ads = std::make_unique<DesktopAdsService>(world, adTiming);
  DesktopNotificationService::Options reminders;
  reminders.bookFile = dataDir / "reminders.sqlite";
  notifications = std::make_unique<DesktopNotificationService>(queue, std::move(reminders));
  rooms = std::make_unique<RoomsHosting>(settings, queue, false);

  GameServicesClientConfig servicesConfig;
  if (settings.get("services.url").empty()) {
    EmbeddedGameServicesOptions options;
    options.dataDir = dataDir;
    options.port = settings.getInt("services.port", 0);
    embeddedServices = std::make_unique<EmbeddedGameServices>(options);
    if (!embeddedServices->start()) logWarning("game services: the built-in server did not start; playing signed out");
    // Taken even when the start failed, so the client below is still built and the game goes on.
    servicesConfig = embeddedServices->clientConfig();
  } else {
    servicesConfig.serverUrl = settings.get("services.url");
    servicesConfig.dataDir = dataDir;
  }
  gameServices = std::make_unique<HttpGameServices>(servicesConfig, queue);

  opener = std::make_unique<DesktopOpener>();
  // The callbacks capture the opener object itself, not this struct or the unique_ptr, so the
  // destructor resets share and appUpdate before opener.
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
