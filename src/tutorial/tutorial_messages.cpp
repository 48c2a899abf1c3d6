// The tutorial's message queue. Every message is a routine that waits for the floor, types its
// text (or runs its lesson step), keeps the floor a second longer and hands it on. The floor
// goes to the waiting message queued first, whatever order the routines are resumed in.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"
#include "tutorial/tutorial_lessons.h"
#include "tutorial/tutorial_script.h"

namespace tb {

namespace {

constexpr float kLoadDelay = 2.0f;    // "waitLoad" joins the queue this late, without the floor
constexpr float kHoldSeconds = 1.0f;  // every message keeps the floor this much after its work
constexpr float kTypingVolume = 0.2f;
constexpr float kWalkSeconds = 1.0f;  // walking this long (in total) ends the walking lesson
constexpr float kBlinkDelay = 1.0f;
constexpr float kBlinkEvery = 0.5f;

}  // namespace

bool TutorialScript::hasTheFloorNext(int ticket) const {
  return !isTalk && !waiting_.empty() && waiting_.front() == ticket;
}

Routine TutorialScript::say(std::string message, int ticket) {
  if (message == "waitLoad") co_await waitSeconds(kLoadDelay);
  waiting_.insert(std::upper_bound(waiting_.begin(), waiting_.end(), ticket), ticket);
  co_await waitUntil([this, ticket] { return hasTheFloorNext(ticket); });
  std::erase(waiting_, ticket);
  isTalk = true;
  if (tutorial::isMarker(message))
    co_await marker(message);
  else
    co_await type(message);
  co_await waitSeconds(kHoldSeconds);
  isTalk = false;
}

Routine TutorialScript::type(const std::string& text) {
  std::string shown;
  widgets::setText(TutText, shown);
  for (const char ch : text) {
    shown.push_back(ch);
    widgets::setText(TutText, shown);
    if (ch != ' ') playOneShot(TypeSound, kTypingVolume);
    co_await waitSeconds(typingSpeed);
  }
}

Routine TutorialScript::marker(std::string_view name) {
  if (name == "waitLeft") {
    widgets::show(LeftTriggerUI, true);
    log("WAIT LEFT ON");
    co_await waitUntil([this] { return leftTouchTriger; });
    widgets::show(LeftTriggerUI, false);
  } else if (name == "waitRight") {
    widgets::show(RightTriggerUI, true);
    log("WAIT RIGHt ON");
    co_await waitUntil([this] { return rightTouchTriger; });
    widgets::show(RightTriggerUI, false);
    widgets::show(blockPanel, false);  // from now on the screen drives the bear
  } else if (name == "waitWalk") {
    co_await waitWalk();
  } else if (name == "waitRun") {
    co_await waitUntil([this] { return speedContainer > kRunSpeed; });
  } else if (name == "showTutor") {
    widgets::show(TutorFail, true);
  } else if (name == "waitFall") {
    slipTime = 0;
    co_await waitUntil([this] { return slipTime > 1; });
    fallDown();  // and the bear stays down until the celebration
    slipTime = 0;
    widgets::show(blockPanel, true);
  } else if (name == "endTutor") {
    widgets::show(TutorFail, false);
  } else if (name == "win") {
    if (sp1) sp1->play();
    if (sp2) sp2->play();
    playOneShot(winSound, 1.0f);
    if (anim) anim->setBool("Die", false);
  } else if (name == "waitEnd") {
    const Profile profile = Profile::current(world());
    profile.setInt(keys::tutor, 1);
    profile.flush();
    co_await waitSeconds(0.1f);
    widgets::show(blockPanel, false);
    waitFall = true;  // free practice
  }
}

Routine TutorialScript::waitWalk() {
  blinking_ = startRoutine(blinkButtons());
  float walked = 0.0f;
  while (walked <= kWalkSeconds) {
    co_await nextFrame();
    if (speedContainer > 0.0f) walked += time().deltaTime;
  }
  stopRoutine(blinking_);
  widgets::show(LeftTriggerUI, false);
  widgets::show(RightTriggerUI, false);
  widgets::show(speedBar, true);
}

Routine TutorialScript::blinkButtons() {
  co_await waitSeconds(kBlinkDelay);
  for (;;) {
    showLeft();
    co_await waitSeconds(kBlinkEvery);
  }
}

}  // namespace tb
