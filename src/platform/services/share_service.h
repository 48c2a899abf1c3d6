#pragma once
// The native share sheet.
#include <optional>
#include <string>
#include <string_view>

namespace tb {

class ShareService {
 public:
  virtual ~ShareService() = default;

  // Whether an app with that package name is there to share to.
  virtual bool hasTargetApp(std::string_view packageName) const = 0;

  // Opens the share sheet with the file attached, or hands it straight to `targetApp`.
  // False, with nothing shared, when the file cannot be read or the target app is missing.
  virtual bool shareFile(const std::string& path, const std::string& subject, const std::string& text,
                         const std::optional<std::string>& targetApp = std::nullopt) = 0;
  virtual bool shareText(const std::string& subject, const std::string& text) = 0;
};

}  // namespace tb
