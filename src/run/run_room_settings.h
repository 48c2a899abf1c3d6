#pragma once
// The room settings on the battle panel: the room's owner (or a player alone in it) picks the
// race length, the number of seats and the bet with three sliders. The panel only fills the
// three strings `BattleChangeDistance`, `BattleChangeUser`, `BattleChangeBet`; the room
// controller reads them when it changes the room, and parses them as whole numbers.
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class RunController;

class RoomSettingsPanel {
 public:
  static constexpr float kCloseDelay = 0.5f;  // the close button's press shows before the panel goes

  // At the scene's start, when the battle panel exists: the panel starts closed, its buttons
  // and sliders call the operations below.
  void wire(RunController& tc);
  // Whether the panel ("Button/Image") is open.
  bool isOpen(const RunController& tc) const;
  // Shows the room's current settings on the panel's texts and sliders.
  void fill(RunController& tc);
  // The three strings take the room's current settings (when the panel is closed).
  void takeRoomSettings(RunController& tc);

  void BattleRoomSetting(RunController& tc);
  void closeSoon(RunController& tc);
  void changeSliderDistance(RunController& tc);
  void changeSliderUser(RunController& tc);
  void changeSliderBet(RunController& tc);

 private:
  GameObject* part(const RunController& tc, const char* path) const;
  float sliderValue(const RunController& tc, const char* path) const;
  Routine closeLater(RunController& tc);
};

}  // namespace tb
