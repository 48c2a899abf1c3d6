#pragma once
// Where a share's picture goes and which link a share names: the app's cache folder and the
// game's store page, both from the settings. The app provides them to the world.
#include <filesystem>
#include <string>

namespace tb {

class World;

struct ShareSettings {
  std::filesystem::path cacheFolder;
  std::string storeLink;
};

// The world's share settings; without any, a folder under the system's temporary folder and
// no link, so a share still works in a bare world.
ShareSettings shareSettingsOf(const World& world);

}  // namespace tb
