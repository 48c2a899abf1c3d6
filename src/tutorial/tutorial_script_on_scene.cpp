/*
 * Shows two pictures one after the other, once per profile. awake hides both and starts the
 * routine only when the stored tutor value is exactly 2; the routine moves that value to 3 at its
 * end, which keeps later visits from starting it again.
 */
#include "tutorial/tutorial_script_on_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"

namespace tb {

namespace {
// "tutor" after the customisation tour, and once the pictures have been shown.
constexpr int kTourDone = 2;
constexpr int kOverlaysDone = 3;
constexpr float kFirstDelay = 1.0f;
constexpr float kPictureSeconds = 3.0f;
constexpr float kClingVolume = 0.5f;
}  // namespace

void tutorialScriptOnScene::awake() {
  widgets::show(Tut1, false);
  widgets::show(Tut2, false);
  if (Profile::current(world()).getInt(keys::tutor) == kTourDone) startRoutine(showPictures());
}

Routine tutorialScriptOnScene::showPictures() {
  co_await waitSeconds(kFirstDelay);
  playCling();
  widgets::show(Tut1, true);
  co_await waitSeconds(kPictureSeconds);
  // No wait separates the next three calls, so the second picture replaces the first without a
  // gap.
  playCling();
  widgets::show(Tut2, true);
  widgets::show(Tut1, false);
  co_await waitSeconds(kPictureSeconds);
  widgets::show(Tut1, false);
  widgets::show(Tut2, false);
  const Profile p = Profile::current(world());
  // Stored only after both pictures, about 7 s in (1 + 3 + 3); a routine cut short before this
  // starts over next time.
  p.setInt(keys::tutor, kOverlaysDone);
  p.flush();
}

void tutorialScriptOnScene::playCling() {
  if (AudioSource* source = audioSource.get(); source && cling) source->playOneShot(cling, kClingVolume);
}

}  // namespace tb
