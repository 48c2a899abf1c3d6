#pragma once
// The in-app update on the game's side: while enabled it listens to the update service, shows
// the new-version notice when the store has one, follows the download in a status text and
// installs the update once it is downloaded.
//
// The update starts from the notice's button rather than at once: where the store has no
// screen of its own to ask the player first (the desktop opens its download page in the
// browser), starting unasked would throw a window at a player who only opened the menu.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace tb {

class AppUpdateService;

class UiManager : public Behaviour<UiManager> {
 public:
  static constexpr std::string_view kTypeName = "UiManager";
  static void reflect(Reflector<UiManager>& r);

  static constexpr const char* kDownloadedText = "Status: Update downloaded";
  static std::string downloadingText(std::int64_t bytesDownloaded, std::int64_t totalBytes);

  // Filled by the scene data; either may be left out.
  Ref<GameObject> statusText;    // a Text on it or below it
  Ref<GameObject> updateNotice;  // "A new version is available" with its button, hidden until then

  int availableVersionCode = 0;  // 0 until the store reports a version

  // The notice's button.
  void StartUpdate();

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // The listener this manager holds on the service; a copy of the manager starts with none.
  struct Subscription {
    Subscription() = default;
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) { return *this; }
    AppUpdateService* service = nullptr;
    int id = 0;
  };

  void onUpdateAvailable(int versionCode);
  void onDownloaded();

  Subscription subscription_;
};

}  // namespace tb
