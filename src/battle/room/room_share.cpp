// Sharing a private room's code: a picture of the screen with an invitation naming the code.
#include <filesystem>

#include "battle/room/room_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/share_service.h"
#include "run/widgets.h"
#include "sharing/share_capture.h"
#include "sharing/share_settings.h"

namespace tb {

namespace {

const char* const kInviteSubject = "Play Tottle Bear with me";

std::string inviteText(const std::string& storeLink, const std::string& code) {
  return "I challenge you to Run! Please install from \nAndroid: " + storeLink +
         " \nStart game and go to battle, join my private Room code \"" + code + "\"";
}

}  // namespace

void RoomController::shareCode() {
  if (sharing_) return;
  startRoutine(shareRoutine());
}

Routine RoomController::shareRoutine() {
  // Held only during the capture, so repeated calls to shareCode cannot start a second one.
  sharing_ = true;
  // Lives in the routine's own frame, so it stays valid while the capture fills it by reference
  // across the wait.
  std::filesystem::path picture;
  co_await captureShareImage(world(), {}, picture);
  // Cleared before the early returns below, so an empty picture or an absent share service cannot
  // block later shares.
  sharing_ = false;
  if (picture.empty()) co_return;
  ShareService* share = world().service<ShareService>();
  if (!share) {
    log("share: no share sheet on this platform");
    co_return;
  }
  // The code is read from the label after the capture, so the invitation names what it shows now.
  share->shareFile(picture.string(), kInviteSubject,
                   inviteText(shareSettingsOf(world()).storeLink, widgets::textOf(PrivateRoomName)));
}

}  // namespace tb
