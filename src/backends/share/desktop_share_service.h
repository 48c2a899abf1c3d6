#pragma once
// The share sheet of the desktop, which has none: the text (with its link) goes to the
// clipboard, the picture opens in the desktop's default viewer, and a short line in the game
// tells the player so. No phone app is installed here, so a share to a named app finds none.
#include <functional>
#include <string>

#include "platform/services/share_service.h"

namespace tb {

class World;

class DesktopShareService : public ShareService {
 public:
  static constexpr const char* kConfirmation = "Copied the challenge \u2014 paste it anywhere";

  // `openFile` hands a file to the desktop (DesktopOpener::open); false when nothing took it.
  // The clipboard is the world's Clipboard service, looked up at each share.
  DesktopShareService(World& world, std::function<bool(const std::string& path)> openFile);

  bool hasTargetApp(std::string_view packageName) const override;
  // The share counts once the text is on the clipboard; a picture nothing could open costs the
  // opener's log line only.
  bool shareFile(const std::string& path, const std::string& subject, const std::string& text,
                 const std::optional<std::string>& targetApp = std::nullopt) override;
  bool shareText(const std::string& subject, const std::string& text) override;

 private:
  bool copy(const std::string& text);

  World& world_;
  std::function<bool(const std::string&)> openFile_;
};

}  // namespace tb
