/*
 * Both share buttons start one routine, which takes the picture through captureShareImage and
 * hands the file to the world's ShareService, with the text and target app depending on the
 * button. They also share capturing_, so a capture begun by one blocks the other.
 */
#include "sharing/screenshoot.h"

#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/share_service.h"
#include "run/run_controller.h"
#include "run/run_session.h"
#include "sharing/challenge_text.h"
#include "sharing/share_capture.h"
#include "sharing/share_settings.h"

namespace tb {

void Screenshoot::reflect(Reflector<Screenshoot>& r) {
  r.op("shareScreen", &Screenshoot::shareScreen)
      .op("shareFb", &Screenshoot::shareFb)
      .property("isCapturing", [](const Screenshoot& s) { return s.isCapturing(); });
}

// A bear already in plyr wins; otherwise the session's local runner is looked up and kept. Null
// when there is neither.
const RunController* Screenshoot::player() {
  if (!plyr)
    if (const RunSession* session = RunSession::of(world()))
      if (RunController* local = session->localRunner()) plyr = Ref<RunController>(local);
  return plyr.get();
}

void Screenshoot::shareScreen() {
  if (capturing_) return;
  startRoutine(capture(false));
}

void Screenshoot::shareFb() {
  if (capturing_) return;
  startRoutine(capture(true));
}

Routine Screenshoot::capture(bool toFacebook) {
  capturing_ = true;
  const RunController* control = player();
  const bool battle = control && control->isBattleStart();
  std::vector<Ref<GameObject>> hide;
  if (!battle) hide = {btnRestart, btnExit, btnShare, btnMainMenu};
  std::filesystem::path picture;
  co_await captureShareImage(world(), std::move(hide), picture);
  // Cleared before the result is checked, so a capture that produced no picture leaves both
  // buttons usable.
  capturing_ = false;
  if (picture.empty()) co_return;

  ShareService* share = world().service<ShareService>();
  if (!share) {
    log("share: no share sheet on this platform");
    co_return;
  }
  if (toFacebook) {
    if (share->hasTargetApp(kFacebookApp)) share->shareFile(picture.string(), "", kFacebookText, kFacebookApp);
    co_return;
  }
  // Looked up again because the wait above spans frames and the earlier pointer may be stale; with
  // no runner the text reports 0 m.
  const RunController* now = player();
  share->shareFile(picture.string(), kChallengeSubject,
                   challengeText(now ? now->distance : 0.0f, shareSettingsOf(world()).storeLink));
  log("Share");
}

}  // namespace tb
