/*
 * Shares by putting the text on the clipboard and showing a confirmation in the game; a file is
 * also handed to the opener it was given. Both share calls go through copy, whose result decides
 * whether the share succeeded.
 */
#include "backends/share/desktop_share_service.h"

#include <filesystem>
#include <system_error>

#include "backends/share/share_confirmation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/clipboard.h"

namespace tb {

DesktopShareService::DesktopShareService(World& world, std::function<bool(const std::string&)> openFile)
    : world_(world), openFile_(std::move(openFile)) {}

bool DesktopShareService::hasTargetApp(std::string_view) const { return false; }

bool DesktopShareService::copy(const std::string& text) {
  Clipboard* clipboard = world_.service<Clipboard>();
  if (!clipboard) {
    logWarning("share: no clipboard to copy the text to");
    return false;
  }
  if (!clipboard->setText(text)) return false;
  showShareConfirmation(world_, kConfirmation);
  return true;
}

bool DesktopShareService::shareFile(const std::string& path, const std::string&, const std::string& text,
                                    const std::optional<std::string>& targetApp) {
  if (targetApp) return false;
  std::error_code ec;
  // Checked before copying, so a missing file leaves the clipboard as it was.
  if (!std::filesystem::is_regular_file(path, ec)) {
    logWarning("share: no file to attach at " + path);
    return false;
  }
  if (!copy(text)) return false;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // The opener gets an absolute path, or the path as given when that cannot be worked out. Its
  // result does not change the outcome.
  if (openFile_) openFile_(ec ? path : absolute.string());
  return true;
}

bool DesktopShareService::shareText(const std::string&, const std::string& text) { return copy(text); }

}  // namespace tb
