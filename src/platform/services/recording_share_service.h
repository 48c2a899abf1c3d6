#pragma once
// A share sheet that records each request instead of opening anything. Target apps are absent
// unless added, as on a device without them.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/share_service.h"

namespace tb {

struct ShareRequest {
  std::string file;  // empty for a text share
  std::string subject;
  std::string text;
  std::string targetApp;  // empty for the share sheet
};

class RecordingShareService : public ShareService {
 public:
  void addTargetApp(std::string packageName) { apps_.insert(std::move(packageName)); }

  int count() const { return static_cast<int>(requests_.size()); }
  // The last request, or an empty one when nothing was shared.
  ShareRequest last() const { return requests_.empty() ? ShareRequest{} : requests_.back(); }
  const std::vector<ShareRequest>& requests() const { return requests_; }

  bool hasTargetApp(std::string_view packageName) const override;
  bool shareFile(const std::string& path, const std::string& subject, const std::string& text,
                 const std::optional<std::string>& targetApp = std::nullopt) override;
  bool shareText(const std::string& subject, const std::string& text) override;

 private:
  std::set<std::string, std::less<>> apps_;
  std::vector<ShareRequest> requests_;
};

}  // namespace tb
