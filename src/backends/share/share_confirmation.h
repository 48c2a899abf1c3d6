#pragma once
// A short line across the screen telling the player where a share went. It lies
// above every canvas, survives a scene change, lets taps through and goes after a few seconds
// of real time (a paused game keeps it moving). A new one replaces the one on show.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class World;

class ShareConfirmation : public Behaviour<ShareConfirmation> {
 public:
  static constexpr std::string_view kTypeName = "ShareConfirmation";
  static constexpr const char* kRootName = "ShareConfirmation";
  static constexpr int kSortOrder = 1100;
  static constexpr float kShownSeconds = 2.5f;

  void start() override;

 private:
  Routine fadeAway();
};

void showShareConfirmation(World& world, const std::string& text);

}  // namespace tb
