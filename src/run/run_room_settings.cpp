/*
 * Finds its widgets by path under BattleUIPanel on each use, so a missing panel or part is met as
 * null rather than kept as a stale pointer. Values flow two ways: the fill step pushes the room's
 * numbers into texts and sliders, and the slider handlers turn a slider's position into one of the
 * BattleChange strings and its label. The buttons and sliders reach this class through
 * RunController's methods, which the wiring step registers.
 */
#include "run/run_room_settings.h"

#include <string>

#include "battle/protocol/battle_properties.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

// Paths are relative to BattleUIPanel. The settings panel is a child of the button that opens it,
// so hiding that button hides the panel too.
constexpr const char* kSettingsButton = "Button";
constexpr const char* kPanel = "Button/Image";
constexpr const char* kDistanceText = "Button/Image/textDistance";
constexpr const char* kUserText = "Button/Image/textUser";
constexpr const char* kBetText = "Button/Image/textBet";
constexpr const char* kDistanceSlider = "Button/Image/SliderDist";
constexpr const char* kUserSlider = "Button/Image/SliderUser";
constexpr const char* kBetSlider = "Button/Image/SliderBet";
constexpr const char* kApply = "Button/Image/Button";
constexpr const char* kClose = "Button/Image/close";

// A slider shows distance and bet in hundreds.
constexpr int kHundred = 100;

// Passes null through, so the result of part() can be handed over unchecked.
Slider* sliderOn(GameObject* o) { return o ? o->getComponent<Slider>() : nullptr; }

}  // namespace

GameObject* RoomSettingsPanel::part(const RunController& tc, const char* path) const {
  GameObject* panel = tc.BattleUIPanel.get();
  return panel ? panel->find(path) : nullptr;
}

// A missing slider reads as 0, and its handler then writes the text for 0.
float RoomSettingsPanel::sliderValue(const RunController& tc, const char* path) const {
  const Slider* s = sliderOn(part(tc, path));
  return s ? s->value() : 0.0f;
}

// Meant to run once per scene: the listeners are added, not replaced, so a second call would make
// each click and slider move act twice.
void RoomSettingsPanel::wire(RunController& tc) {
  if (!tc.BattleUIPanel) return;
  widgets::show(part(tc, kPanel), false);
  auto onClick = [&](const char* path, void (RunController::*operation)()) {
    if (GameObject* o = part(tc, path))
      if (Button* b = o->getComponent<Button>()) b->onClick.addListener(boundTo(tc, operation));
  };
  onClick(kSettingsButton, &RunController::BattleRoomSetting);
  // Apply and close do the same thing, because the slider handlers have already written each
  // choice into its string.
  onClick(kApply, &RunController::waitCloseSetting);
  onClick(kClose, &RunController::waitCloseSetting);
  auto onChange = [&](const char* path, void (RunController::*operation)()) {
    // The operation is captured by value since the listener outlives this call. The reported float
    // is dropped; the handler reads the slider itself.
    if (Slider* s = sliderOn(part(tc, path)))
      s->onValueChanged.addListener(boundTo(tc, [operation](RunController& t, float) { (t.*operation)(); }));
  };
  onChange(kDistanceSlider, &RunController::changeSliderDistance);
  onChange(kUserSlider, &RunController::changeSliderUser);
  onChange(kBetSlider, &RunController::changeSliderBet);
}

// Tests the whole hierarchy, so the panel counts as closed when one of its parents is hidden.
bool RoomSettingsPanel::isOpen(const RunController& tc) const {
  GameObject* panel = part(tc, kPanel);
  return panel && panel->activeInHierarchy();
}

void RoomSettingsPanel::takeRoomSettings(RunController& tc) {
  tc.BattleChangeDistance = battle::floatText(tc.finnishKM);
  tc.BattleChangeUser = std::to_string(tc.BattleMaxPlayer);
  tc.BattleChangeBet = std::to_string(tc.BattleBet);
}

void RoomSettingsPanel::fill(RunController& tc) {
  widgets::setText(part(tc, kDistanceText), battle::floatText(tc.finnishKM));
  widgets::setText(part(tc, kUserText), std::to_string(tc.BattleMaxPlayer));
  widgets::setText(part(tc, kBetText), std::to_string(tc.BattleBet));
  // The sliders report their new values, which writes the same numbers back.
  if (Slider* s = sliderOn(part(tc, kDistanceSlider))) s->setValue(tc.finnishKM / kHundred);
  if (Slider* s = sliderOn(part(tc, kUserSlider))) s->setValue(static_cast<float>(tc.BattleMaxPlayer));
  // Undone by changeSliderBet: a bet of 300 puts the slider at 3, and the handler writes 3 times
  // 100, or 300, back.
  if (Slider* s = sliderOn(part(tc, kBetSlider))) s->setValue(static_cast<float>(tc.BattleBet / kHundred));
}

// Takes the strings from the displayed texts before opening, so they match what the player sees
// even if no slider is moved. A missing text gives an empty string.
void RoomSettingsPanel::BattleRoomSetting(RunController& tc) {
  auto textAt = [&](const char* path) {
    GameObject* o = part(tc, path);
    return o ? widgets::textOf(o->ref()) : std::string();
  };
  tc.BattleChangeDistance = textAt(kDistanceText);
  tc.BattleChangeUser = textAt(kUserText);
  tc.BattleChangeBet = textAt(kBetText);
  widgets::show(part(tc, kPanel), true);
}

void RoomSettingsPanel::closeSoon(RunController& tc) { tc.startRoutine(closeLater(tc)); }

Routine RoomSettingsPanel::closeLater(RunController& tc) {
  co_await waitSeconds(kCloseDelay);
  // The panel is looked up after the wait, not before, as it may have gone in the meantime.
  widgets::show(part(tc, kPanel), false);
}

// A slider at 5 stands for 500. The label is set from the stored string, so the two cannot differ.
void RoomSettingsPanel::changeSliderDistance(RunController& tc) {
  tc.BattleChangeDistance = battle::floatText(sliderValue(tc, kDistanceSlider) * kHundred);
  widgets::setText(part(tc, kDistanceText), tc.BattleChangeDistance);
}

// The slider counts seats directly, so there is no factor of a hundred here.
void RoomSettingsPanel::changeSliderUser(RunController& tc) {
  tc.BattleChangeUser = battle::floatText(sliderValue(tc, kUserSlider));
  widgets::setText(part(tc, kUserText), tc.BattleChangeUser);
}

void RoomSettingsPanel::changeSliderBet(RunController& tc) {
  tc.BattleChangeBet = battle::floatText(sliderValue(tc, kBetSlider) * kHundred);
  widgets::setText(part(tc, kBetText), tc.BattleChangeBet);
}

}  // namespace tb
