/*
 * Puts the tap-driven controller's members under string names and routes two of its hooks into
 * parts of the run controller. The shared members are registered first, then this form's fields,
 * operations and object references. Starting and the touch part of a frame hold no logic here:
 * each passes the controller itself on.
 */
#include "run/touch_control.h"

#include "run/run_controller_reflect.h"

namespace tb {

void TouchControl::reflect(Reflector<TouchControl>& r) {
  reflectRunController(r);
  // What only the tap areas' form has: the side of the last tap, the stumble, the no-fall
  // window, the talk bubbles, the battle items' reactions, the count labels and the first-run
  // hint.
  r.field("lastTouchB", &TouchControl::lastTouchB)
      .field("isOnComplain", &TouchControl::isOnComplain)
      .field("TimeStart", &TouchControl::TimeStart)
      .field("cantDie", &TouchControl::cantDie)
      .field("isTurbo", &TouchControl::isTurbo)
      .field("istalk", &TouchControl::istalk)
      .field("bombed", &TouchControl::bombed)
      .field("trapped", &TouchControl::trapped)
      .field("shielded", &TouchControl::shielded);
  // Operations are looked up by these strings, so the compiler will not notice a user of an old
  // name after a rename.
  r.op("TouchLeft", &TouchControl::TouchLeft)
      .op("TouchRight", &TouchControl::TouchRight)
      .op("PreventDie", &TouchControl::PreventDie)
      .op("cannotDie", &TouchControl::cannotDie)
      .op("BattleRoomSetting", &TouchControl::BattleRoomSetting)
      .op("waitCloseSetting", &TouchControl::waitCloseSetting)
      .op("BattleRoomCloseSetting", &TouchControl::BattleRoomCloseSetting)
      .op("changeSliderDistance", &TouchControl::changeSliderDistance)
      .op("changeSliderUser", &TouchControl::changeSliderUser)
      .op("changeSliderBet", &TouchControl::changeSliderBet)
      .op("kenabom", &TouchControl::kenabom)
      .op("Istraped", &TouchControl::Istraped)
      .op("TalkComment", &TouchControl::TalkComment);
  // The pointers are typed on RunController because these members are inherited; one declared in
  // TouchControl itself would not convert and would not compile here.
  static constexpr std::pair<const char*, Ref<GameObject> RunController::*> kObjects[] = {
      {"AntislipCount", &TouchControl::AntislipCount},
      {"VitaminCount", &TouchControl::VitaminCount},
      {"EnergyCount", &TouchControl::EnergyCount},
      {"talkBubble", &TouchControl::talkBubble},
      {"inGameTutorialPanel", &TouchControl::inGameTutorialPanel},
      {"reviveDIePrevab", &TouchControl::reviveDIePrevab},
      {"chatBaloon", &TouchControl::chatBaloon},
      {"networkControl", &TouchControl::networkControl},
  };
  for (const auto& [name, member] : kObjects) r.reference(name, member);
}

void TouchControl::start() { lifecycle.mainStart(*this); }

// The steps come in through TouchLeft and TouchRight instead; the returned FrameFlow can still end
// the frame's update.
FrameFlow TouchControl::touchSection() { return gait.touchMarkers(*this); }

}  // namespace tb
