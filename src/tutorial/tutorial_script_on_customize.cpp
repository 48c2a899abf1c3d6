/*
 * Plays a timed series of captions when the component wakes with the profile's "tutor" value at 1;
 * with any other value it hides the parent of the text box instead. The tour is one routine that
 * suspends between captions, steps the skin changer forward and back once, stores 2 in "tutor" and
 * then pays the gift. A separate mark among the user's own keys keeps the gift from being paid
 * twice.
 */
#include "tutorial/tutorial_script_on_customize.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/cloud_save.h"
#include "platform/services/linked_service.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"
#include "shop/skin_changer.h"

namespace tb {

namespace {
constexpr int kTutorialDone = 1;  // "tutor" after the guided tutorial
constexpr int kTourDone = 2;
constexpr float kReadSeconds = 2.0f;
constexpr float kGapSeconds = 0.5f;
constexpr float kClingVolume = 0.5f;
}  // namespace

void tutorialScriptOnCustomize::awake() {
  if (!TutText)
    if (Text* first = gameObject().getComponentInChildren<Text>(true)) TutText = Ref<Text>(first);
  if (Profile::current(world()).getInt(keys::tutor) == kTutorialDone) {
    startRoutine(tour());
  } else if (Text* text = TutText.get()) {
    widgets::show(text->gameObject().parent(), false);
  }
}

// Left before the tour's last words, the next visit starts it again; after them, only the gift
// can still be missed.
Routine tutorialScriptOnCustomize::tour() {
  say("You can see your coin here");
  co_await waitSeconds(kReadSeconds);
  // This call is silent. Two seconds of reading plus half a second of gap put each caption about
  // 2.5 s after the one before.
  say("", false);
  co_await waitSeconds(kGapSeconds);
  say("Coins earned from running");
  co_await waitSeconds(kReadSeconds);
  say("", false);
  co_await waitSeconds(kGapSeconds);
  say(" Claim your bonus coins regulary ");
  co_await waitSeconds(kReadSeconds);
  say("", false);
  co_await waitSeconds(kGapSeconds);
  say("Spending your coins for buying items");
  co_await waitSeconds(kReadSeconds);
  say("", false);
  co_await waitSeconds(kGapSeconds);
  say("or to unlock more bear");
  // The step is relative, so the -1 further down has to follow to undo it.
  changeSkin(1);
  co_await waitSeconds(kReadSeconds);
  say("", false);
  co_await waitSeconds(kGapSeconds);
  changeSkin(-1);
  say("Play with your friends for more fun experience");
  const Profile p = Profile::current(world());
  p.setInt(keys::tutor, kTourDone);
  p.flush();
  co_await waitSeconds(1.0f);
  giveWelcomeGift();
}

// Sound and text do not depend on each other: without a source or clip the caption changes
// silently, and without a text box the sound still plays.
void tutorialScriptOnCustomize::say(const char* text, bool withCling) {
  if (withCling)
    if (AudioSource* source = audioSource.get(); source && cling) source->playOneShot(cling, kClingVolume);
  if (Text* t = TutText.get()) t->text = text;
}

void tutorialScriptOnCustomize::changeSkin(int step) {
  if (auto* skins = dynamic_cast<SkinChanger*>(cs.get()))
    skins->ChangeSkin(step);
  else
    log("tutorialScriptOnCustomize: no skin changer to show the next bear");
}

// The panel is optional: with no template or no canvas the coins are credited all the same. Coins
// and mark are written together before one flush, so a later call for the same user returns at the
// top.
void tutorialScriptOnCustomize::giveWelcomeGift() {
  const Profile p = Profile::current(world());
  if (p.userInt(suffix::tourGift) == 1) {
    log("tutorialScriptOnCustomize: the welcome gift was paid before");
    return;
  }
  GameObject* canvas = world().find("Canvas");
  if (GameObject* source = panelReward.get(); source && canvas) {
    GameObject& panel = world().instantiate(*source, canvas);
    panel.setActive(true);
    widgets::show(panel.find("ButtonX2"), false);
    if (GameObject* close = panel.find("Button Close")) {
      if (Button* b = close->getComponent<Button>())
        b->onClick.addListener(boundTo(*this, &tutorialScriptOnCustomize::closePanel));
      close->setActive(true);
    }
    widgets::setText(panel.find("Text Info"), "Bonus " + std::to_string(kWelcomeGift) + " Coins");
    widgets::show(panel.find("Text Info2"), false);
    // closePanel takes no argument, so it finds the panel through this reference.
    dailyRewardGo = panel.ref();
  }
  p.addUserInt(suffix::coinAmount, kWelcomeGift);
  p.setUserInt(suffix::tourGift, 1);
  p.flush();
  if (CloudSave* save = linkedService<CloudSave>(world())) save->SaveDataAll();
}

// A second call finds the reference empty and destroys nothing.
void tutorialScriptOnCustomize::closePanel() {
  if (GameObject* panel = dailyRewardGo.live()) world().destroy(*panel);
  dailyRewardGo.reset();
}

}  // namespace tb
