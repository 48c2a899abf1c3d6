/*
 * Runs one jump challenge from the bear's entry into the volume to its outcome. onTriggerEnter
 * sets the prompts, the time limit and the state that update works on; while Enter is set, update
 * counts the time down, fills the rings and collects presses through countPress. The challenge
 * ends in missed or passed, which both clear Enter, set done_ and schedule the obstacle's
 * destruction. The bear is reached through plyr, so control and playClip have nothing to work with
 * until entry has filled it.
 */
#include "world/obstacle_trigger.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "world/touch_button_script.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

// Height at or below which praise takes the bear to have landed.
constexpr float kGroundHeight = 1.25f;
// Replaces the normal press time while the first-jump hint is up, so the player can read it before
// the prompts run out.
constexpr float kHintReadingTime = 60.0f;

const char* const kFirstJumpHint =
    "Hi..sometimes you will meet another animals blocking the way.\nTo pass through it, you can jump by pressing all "
    "the jump button that appears randomly at the screen.\nPress it quick before the buttons dissapear.";
const char* const kFirstMissHint =
    "hi.looks like you missed pressing the jump button.\n\nYou can buy potions in the shop to avoid this.";
const char* const kPraise[] = {"Good!", "Nice!", "Perfect!", "Awesome!", "Wow!"};

// The reference is cleared even when its object is already gone, so the slot can be tested or
// filled again.
void destroyIfLive(World& world, Ref<GameObject>& o) {
  if (GameObject* live = o.live()) world.destroy(*live);
  o.reset();
}

}  // namespace

// The prompt slots, the blocking layer instance, the hint instance, plyr and done_ are left out of
// the registration; they are filled or set while the game runs.
void obstacleTrigger::reflect(Reflector<obstacleTrigger>& r) {
  r.field("slowdownLenght", &obstacleTrigger::slowdownLenght)
      .field("maxSlowDownLenght", &obstacleTrigger::maxSlowDownLenght)
      .field("buttonCount", &obstacleTrigger::buttonCount)
      .field("countTouch", &obstacleTrigger::countTouch)
      .field("touch1", &obstacleTrigger::touch1)
      .field("touch2", &obstacleTrigger::touch2)
      .field("Enter", &obstacleTrigger::Enter)
      .field("ObstTimer", &obstacleTrigger::ObstTimer)
      .field("slowdownFactor", &obstacleTrigger::slowdownFactor)
      .field("InGameTutorialIcon", &obstacleTrigger::InGameTutorialIcon)
      .field("InGameTutorialIcon2", &obstacleTrigger::InGameTutorialIcon2)
      .reference("TouchButton", &obstacleTrigger::TouchButton)
      .reference("touchBlock", &obstacleTrigger::touchBlock)
      .reference("JumpInfo", &obstacleTrigger::JumpInfo)
      .reference("touchClip", &obstacleTrigger::touchClip)
      .reference("failClip", &obstacleTrigger::failClip)
      .reference("tutJump", &obstacleTrigger::tutJump);
}

// Null before the first entry and after the bear has gone, so callers have to check the result.
TouchControl* obstacleTrigger::control() const {
  GameObject* bear = plyr.get();
  return bear ? bear->getComponent<TouchControl>() : nullptr;
}

void obstacleTrigger::onTriggerEnter(Collider& other) {
  GameObject* bear = ws::playerOf(other);
  // One round of prompts per obstacle, however often the bear's colliders touch the volume.
  if (!bear || Enter || done_) return;
  TouchControl* t = bear->getComponent<TouchControl>();
  GameObject* canvas = ws::canvas(world());
  if (!t || !canvas) return;

  // Shares the canvas with the prompts and is created before them; missed and passed remove it.
  if (!touchBlockCont.live() && touchBlock) touchBlockCont = world().instantiate(*touchBlock, canvas).ref();
  // The upper bound is exclusive, so this gives 1 or 2. update compares countTouch with this
  // number to decide that the jump succeeded.
  buttonCount = random().range(1, 3);
  Enter = true;
  plyr = bear->ref();
  t->speedContainer = 0.0f;
  t->canJump = true;

  const int w = input().screenWidth();
  // On a screen 1000 wide the first prompt gets an x from 100 up to 400 and the second from 600 up
  // to 900, so the gap in the middle keeps their centres apart.
  placePrompt(touchContainer, 100, w / 2 - 100);
  if (buttonCount == 2) {
    // Two prompts get half a second more: the default 2.0 becomes 2.5.
    slowdownLenght += 0.5f;
    placePrompt(touchContainer2, w / 2 + 100, w - 100);
  }
  if (Profile::current(world()).getInt(keys::firstJump) == 0 && tutJump) {
    startHint(1, kFirstJumpHint, InGameTutorialIcon);
    slowdownLenght = kHintReadingTime;
  }
  // Taken after both adjustments above, because the rings measure progress against the full time;
  // an earlier copy would give a wrong fill.
  maxSlowDownLenght = slowdownLenght;
  log("ENTER");
}

// A prompt at a random point of a screen half, around the middle of the screen's height.
void obstacleTrigger::placePrompt(Ref<GameObject>& slot, int minX, int maxX) {
  // Without a prompt prefab or a canvas the slot keeps its old value, and the countdown still
  // runs.
  GameObject* canvas = ws::canvas(world());
  if (!TouchButton || !canvas) return;
  const int h = input().screenHeight();
  const int x = random().range(minX, maxX);
  // With a height of 800 this ranges from 350 up to 600.
  const int y = random().range(h / 2 - 50, h / 4 + h / 2);
  GameObject& prompt = world().instantiate(*TouchButton, canvas);
  prompt.setActive(true);
  if (RectTransform* rect = prompt.getComponent<RectTransform>())
    rect->setScreenPosition({static_cast<float>(x), static_cast<float>(y)});
  slot = prompt.ref();
}

void obstacleTrigger::update() {
  if (Enter) {
    slowdownLenght -= time().deltaTime;
    if (slowdownLenght <= 0.0f) {
      missed();
    } else {
      // With 2.0 seconds in total and 0.5 left the fill is 0.75. The division is reached only
      // while time is left, so the total is above zero here.
      const float fill = 1.0f - slowdownLenght / maxSlowDownLenght;
      for (const Ref<GameObject>* prompt : {&touchContainer, &touchContainer2}) {
        if (!prompt->live()) continue;
        if (GameObject* ring = (*prompt)->find("Image/Fill"))
          if (Image* image = ring->getComponent<Image>()) image->setFillAmount(fill);
      }
      countPress(touchContainer, touch1);
      countPress(touchContainer2, touch2);
    }
  }
  // Tested after the countdown as well, in the same frame. missed has set countTouch to 0 by then,
  // and buttonCount is at least 1, so a miss can't also count as a pass.
  if (countTouch == buttonCount) passed();
}

// Counts a prompt at most once: the flag blocks a second count, and clearing the slot takes the
// prompt out of the ring updates while its delayed destruction is pending.
void obstacleTrigger::countPress(Ref<GameObject>& prompt, bool& counted) {
  if (!prompt.live() || counted) return;
  auto* button = prompt->getComponent<touchButtonScript>();
  if (!button || !button->isPressed) return;
  playClip(touchClip);
  counted = true;
  ++countTouch;
  world().destroy(*prompt, 0.1f);
  prompt.reset();
  ws::vibrate(world(), 200);
}

// Removes whatever prompts are left, including the second one when just one of two was pressed,
// before the bear is sent on at speed 80.
void obstacleTrigger::missed() {
  destroyIfLive(world(), touchContainer);
  destroyIfLive(world(), touchContainer2);
  destroyIfLive(world(), touchBlockCont);
  Enter = false;
  done_ = true;
  countTouch = 0;
  touch1 = touch2 = false;
  if (TouchControl* t = control()) {
    t->speedContainer = 80.0f;
    t->canJump = false;
    t->doBreak();
  }
  playClip(failClip);
  // The delay keeps this component alive for its routines, such as the hint started below; done_
  // blocks a new round meanwhile.
  world().destroy(gameObject(), 4.0f);
  if (Profile::current(world()).getInt(keys::firstHitCross) == 0 && tutJump)
    startHint(2, kFirstMissHint, InGameTutorialIcon2);
}

// The prompts are already scheduled for destruction by countPress, so just the blocking layer is
// removed here. Setting countTouch back to 0 keeps update from calling this again in the frames
// before the obstacle is destroyed.
void obstacleTrigger::passed() {
  startRoutine(praise());
  Enter = false;
  done_ = true;
  if (TouchControl* t = control()) {
    t->canJump = false;
    t->speedContainer = 60.0f;
    t->doJumps();
  }
  touch1 = touch2 = false;
  countTouch = 0;
  destroyIfLive(world(), touchBlockCont);
  world().destroy(gameObject(), 4.0f);
}

void obstacleTrigger::startHint(int number, const char* text, const std::string& icon) {
  startRoutine(ws::showHint(world(), touchBlock, tutJump, number, text, icon, &tutJumpCn));
}

// Plays through the bear's audio source, so there is no sound without a bear.
void obstacleTrigger::playClip(const AudioClipRef& clip) {
  TouchControl* t = control();
  if (clip && t && t->audioSource) t->audioSource->playOneShot(clip);
}

Routine obstacleTrigger::praise() {
  co_await waitSeconds(1.0f);
  const std::string text = kPraise[random().range(0, 5)];
  // A missing bear also ends the wait, otherwise the routine would wait for a landing that can't
  // come. The bear is looked up again afterwards for the same reason.
  co_await waitUntil([this] {
    GameObject* bear = plyr.get();
    return !bear || bear->transform().position().y <= kGroundHeight;
  });
  GameObject* bear = plyr.get();
  if (!bear || !JumpInfo) co_return;
  GameObject& sign = world().instantiate(*JumpInfo, bear->transform().position() + Vec3(0.0f, 2.3f, 0.0f),
                                         bear->transform().rotation(), bear);
  sign.setActive(true);
  ws::setLabel(sign.find("energy/New Text"), text);
  world().destroy(sign, 2.0f);
}

}  // namespace tb
