/*
 * Sets up the tutorial and drives it frame by frame. `awake` puts the lesson interface in its
 * starting state and queues the script; from then on the message routines run alongside `update`.
 * The two sides meet in shared fields: steps change `speedContainer`, `slipTime` and the touch
 * flags, and the lesson markers wait on those values. `waitFall` settles which side answers a
 * wrong step, the falling lesson or `update`.
 */
#include "tutorial/tutorial_script.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/camera_shake.h"
#include "run/camera_follow.h"
#include "run/speed_bar.h"
#include "run/widgets.h"
#include "tutorial/tutorial_lessons.h"

namespace tb {

// The queue's own state (`nextTicket_`, `waiting_`, `blinking_`) is not registered; of the queue,
// only `isTalk` is.
void TutorialScript::reflect(Reflector<TutorialScript>& r) {
  r.field("typingSpeed", &TutorialScript::typingSpeed)
      .field("isTalk", &TutorialScript::isTalk)
      .field("leftTouchTriger", &TutorialScript::leftTouchTriger)
      .field("rightTouchTriger", &TutorialScript::rightTouchTriger)
      .field("waitFall", &TutorialScript::waitFall)
      .field("cn", &TutorialScript::cn)
      .field("speedContainer", &TutorialScript::speedContainer)
      .field("touchTimer", &TutorialScript::touchTimer)
      .field("totalTouchCount", &TutorialScript::totalTouchCount)
      .field("lastTouchPosition", &TutorialScript::lastTouchPosition)
      .field("lastKeypress", &TutorialScript::lastKeypress)
      .field("slipTime", &TutorialScript::slipTime)
      .field("RunTriger", &TutorialScript::RunTriger)
      .field("IsRunning", &TutorialScript::IsRunning)
      .field("minSpd", &TutorialScript::minSpd)
      .field("maxSpd", &TutorialScript::maxSpd)
      .field("StepSound", &TutorialScript::StepSound)
      .field("offset", &TutorialScript::offset)
      .field("offsetCamPlayer", &TutorialScript::offsetCamPlayer)
      .field("camSpeed", &TutorialScript::camSpeed)
      .reference("TutText", &TutorialScript::TutText)
      .reference("blockPanel", &TutorialScript::blockPanel)
      .reference("LeftTriggerUI", &TutorialScript::LeftTriggerUI)
      .reference("RightTriggerUI", &TutorialScript::RightTriggerUI)
      .reference("speedBar", &TutorialScript::speedBar)
      .reference("TutorFail", &TutorialScript::TutorFail)
      .reference("ExplosionEffect", &TutorialScript::ExplosionEffect)
      .reference("sp1", &TutorialScript::sp1)
      .reference("sp2", &TutorialScript::sp2)
      .reference("anim", &TutorialScript::anim)
      .reference("audioSource", &TutorialScript::audioSource)
      .reference("impact", &TutorialScript::impact)
      .reference("CrackSound", &TutorialScript::CrackSound)
      .reference("TypeSound", &TutorialScript::TypeSound)
      .reference("winSound", &TutorialScript::winSound)
      .reference("die", &TutorialScript::die)
      .reference("runLeftParticle", &TutorialScript::runLeftParticle)
      .reference("runRightParticle", &TutorialScript::runRightParticle)
      .reference("FireLeftParticle", &TutorialScript::FireLeftParticle)
      .reference("FireRightParticle", &TutorialScript::FireRightParticle)
      .reference("cameras", &TutorialScript::cameras)
      .op("touchTrigger", &TutorialScript::touchTrigger)
      .op("moveLeftFoot", &TutorialScript::moveLeftFoot)
      .op("moveRightFoot", &TutorialScript::moveRightFoot)
      .op("showLeft", &TutorialScript::showLeft)
      .op("showRight", &TutorialScript::showRight)
      .op("talk", &TutorialScript::talk)
      .op("showSpeedBar", &TutorialScript::showSpeedBar);
}

void TutorialScript::awake() {
  // Keeps screen touches from the bear until the right-foot lesson ends, so the first lessons are
  // done with the practice buttons.
  widgets::show(blockPanel, true);
  widgets::show(LeftTriggerUI, false);
  widgets::show(RightTriggerUI, false);
  widgets::show(speedBar, false);
  widgets::show(TutorFail, false);
  if (anim) anim->speed = 2.0f;
  for (const std::string& message : tutorial::lessons()) talk(message);
}

// One frame: a fall of free practice first, then the speed bar and camera from last frame's
// speed, then the decay, and the steps of this frame last.
void TutorialScript::update() {
  // `waitFall` stays false until the last marker. Before that, slips are only counted, and the
  // falling lesson waits for two of them; in free practice a single one is enough. Steps run at
  // the end of a frame, so the fall comes on the frame after the slip.
  if (slipTime > 0 && waitFall) {
    fallDown();
    // Without this reset the bear would fall again on every frame.
    slipTime = 0;
    startRoutine(getUpAfter(0.5f));
  }
  // Scales speed so that 45 gives level 8, rounding up so that any movement shows: 0 gives 0, 5
  // gives 1, 20 gives 4 and 40 gives 8.
  showSpeedBar(static_cast<int>(std::ceil(speedContainer * 8.0f / 45.0f)));
  updateCamera();

  // Advanced before the steps, which turn it into a step rate and then set it back to 0.
  touchTimer += time().deltaTime;
  if (anim) {
    // Runs from 0.7 at rest through 1.35 at speed 25 to 2.0 at 50, and stays there above that.
    const float stride = 0.7f + 1.3f * clamp01(speedContainer / 50.0f);
    anim->setFloat("SpeedL", stride);
    anim->setFloat("SpeedR", stride);
  }
  // Decaying before the steps leaves the speed gained in this frame whole until the next one.
  updateSpeedBands();
  keySteps();
  screenTouches();
}

void TutorialScript::updateCamera() {
  if (GameObject* rig = cameras.get())
    followBear(rig->transform(), transform().position(), offset + offsetCamPlayer, camSpeed, time().deltaTime);
}

// Any value other than 0 counts as right. The flags are never cleared here, so a press made before
// its lesson starts waiting still satisfies it. The extra 1 comes on top of what the step itself
// adds.
void TutorialScript::touchTrigger(int leftRight) {
  if (leftRight == 0) {
    moveLeftFoot();
    leftTouchTriger = true;
  } else {
    moveRightFoot();
    rightTouchTriger = true;
  }
  speedContainer += 1.0f;
}

// Each call flips `cn`: from 0 it becomes 1 and the left button shows, and the next call brings
// back 0 and the right one. `blinkButtons` calls this every half second during the walking lesson.
void TutorialScript::showLeft() {
  cn = cn == 1 ? 0 : 1;
  widgets::show(LeftTriggerUI, cn == 1);
  widgets::show(RightTriggerUI, cn != 1);
}

// Leaves `cn` alone, so a later `showLeft` carries on its own alternation.
void TutorialScript::showRight() {
  widgets::show(LeftTriggerUI, false);
  widgets::show(RightTriggerUI, true);
}

// The ticket is drawn at the call, before the routine waits for anything, so the order of calls
// decides who speaks first. The text is moved into the routine, which needs it long after this
// returns.
void TutorialScript::talk(std::string message) { startRoutine(say(std::move(message), nextTicket_++)); }

void TutorialScript::showSpeedBar(int level) { showSpeedBarLevel(speedBar.get(), level); }

// A missing source or clip just means silence, so callers need not check their sounds.
void TutorialScript::playOneShot(const AudioClipRef& clip, float volume) {
  if (AudioSource* source = audioSource.get(); source && clip) source->playOneShot(clip, volume);
}

void TutorialScript::shakeCamera() {
  if (CameraShake* s = world().service<CameraShake>()) s->shake(0.02f, 0.05f);
}

}  // namespace tb
