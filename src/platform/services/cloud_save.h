#pragma once
// The save record's keeper as the rest of the game reaches it: the run's pause, the shop's
// purchases and the menus ask it to pack and upload the profile. The component that keeps the
// record provides itself to the world (World::provide<CloudSave>) while it lives; callers reach
// it with linkedService<CloudSave>.
#include <string_view>

namespace tb {

class CloudSave {
 public:
  static constexpr std::string_view kServiceName = "CloudSave";
  virtual ~CloudSave() = default;
  // Packs the profile into the save record, keeps it locally and, while signed in, commits it
  // to the cloud saved game.
  virtual void SaveDataAll() = 0;
  // Whether the player is signed in to the game services and online: the keeper's last
  // leaderboard read succeeded (its `isOnGoogle`).
  virtual bool isSignedIn() const = 0;
};

}  // namespace tb
