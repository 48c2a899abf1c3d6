#include "platform/services/recording_share_service.h"

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace tb {

bool RecordingShareService::hasTargetApp(std::string_view packageName) const {
  return apps_.find(packageName) != apps_.end();
}

bool RecordingShareService::shareFile(const std::string& path, const std::string& subject, const std::string& text,
                                      const std::optional<std::string>& targetApp) {
  if (targetApp && !hasTargetApp(*targetApp)) return false;
  // A real share sheet would attach nothing; catching it here shows a capture that was never written.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    logWarning("share: no file to attach at " + path);
    return false;
  }
  requests_.push_back({path, subject, text, targetApp.value_or("")});
  return true;
}

bool RecordingShareService::shareText(const std::string& subject, const std::string& text) {
  requests_.push_back({"", subject, text, ""});
  return true;
}

}  // namespace tb
