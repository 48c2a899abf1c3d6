// Creating and joining rooms: the create panel with its sliders, joining from the list or by a
// private code, the hidden fallback room a failed join lands in, and the no-coin dialog.
#include <cmath>

#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/race_rules.h"
#include "battle/room/room_controller.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

const char* const kCreateFailed = "Status: the room exists. Try another room name.";
const char* const kJoinFailed = "Status: the room is not existing or full or closed.";

// Rounds to the nearest whole number before the cast, which alone would cut the fraction off:
// 299.99 gives "300", not "299".
std::string wholeText(float value) { return std::to_string(static_cast<int>(std::lround(value))); }

}  // namespace

// A missing slider, or an object without a Slider component, reads as 0, so callers need no null
// checks of their own.
float RoomController::sliderValue(const Ref<GameObject>& slider) const {
  const Slider* s = slider ? slider->getComponent<Slider>() : nullptr;
  return s ? s->value() : 0.0f;
}

void RoomController::setSlider(const Ref<GameObject>& slider, float value) const {
  if (Slider* s = slider ? slider->getComponent<Slider>() : nullptr) s->setValue(value);
}

// Opens the panel with defaults of 5 players, a distance of 10 and a bet of 1, which the labels
// show as "5", "1000 m" and "100". The bot slider gets no default and keeps its last position.
void RoomController::CreateRoomMenu() {
  showPanel(CreateRoomMenuPanle);
  widgets::setText(CrtRoomName, playerName + std::string(battle::kRoomSuffix));
  setSlider(roomCreatePageUserSlider, 5.0f);
  setSlider(roomCreatePageDistancSlider, 10.0f);
  setSlider(roomCreatePageBetSlider, 1.0f);
  // The labels follow even when a slider already held its value.
  ValueChangeCheck();
  ValueChangeCheckUser();
  ValueChangeCheckBet();
  ValueChangeCheckBot();
}

void RoomController::CreateJoinRoomMenu() { showPanel(CreateJoinRoomMenuPanle); }

// One slider unit is 100 m, so 7.5 shows as "750 m". CreateRoom applies the same factor to the
// slider, and the two must stay in step or the label would promise another distance than the room
// gets.
void RoomController::ValueChangeCheck() {
  widgets::setText(roomCreatePageDistance, wholeText(sliderValue(roomCreatePageDistancSlider) * 100.0f) + " m");
}
void RoomController::ValueChangeCheckUser() {
  widgets::setText(roomCreatePageMaxuser, wholeText(sliderValue(roomCreatePageUserSlider)));
}
void RoomController::ValueChangeCheckBet() {
  widgets::setText(roomCreatePageMaxBet, wholeText(sliderValue(roomCreatePageBetSlider) * 100.0f));
}
void RoomController::ValueChangeCheckBot() {
  widgets::setText(roomCreatePageMaxBot, wholeText(sliderValue(roomCreatePageBotSlider)));
}

// Collects the panel's settings, copies bet and distance both here and into the run controller,
// then asks the service for the room. The outcome arrives later as an event: onCreateRoomFailed,
// for one, brings the create button back.
void RoomController::CreateRoom() {
  RoomsService* service = rooms();
  if (!service) return;
  widgets::show(PanelLoading, true);
  const Toggle* toggle = PrivateRoom ? PrivateRoom->getComponent<Toggle>() : nullptr;
  isPrivate = toggle && toggle->isOn();
  batleMode = true;
  widgets::show(CreateRoomMenuButton, false);
  widgets::show(CreateRoomMenuPanle, false);

  roomName = battle::newRoomName(playerName, isPrivate, createdRooms, random());
  const float users = sliderValue(roomCreatePageUserSlider);
  const float distance = sliderValue(roomCreatePageDistancSlider);
  const std::string betText = widgets::textOf(roomCreatePageMaxBet);
  TouchControl* tc = run();
  if (tc) tc->BattleMaxPlayer = static_cast<int>(std::lround(users));
  const RoomOptions options =
      battle::battleRoomOptions(static_cast<int>(users), isPrivate, betText, wholeText(distance * 100.0f));
  // The bet is taken from the label's text, the same string that goes into the room options, so
  // both sides start from one value. Text that can't be read as a number counts as 0.
  roomBet = battle::readInt({{"bet", battle::text(betText)}}, "bet").value_or(0);
  finnishKM = static_cast<int>(std::lround(distance * 100.0f));
  if (tc) {
    tc->BattleBet = roomBet;
    tc->finnishKM = static_cast<float>(finnishKM);
  }
  service->setNickName(battle::nickFor(playerName));
  // Raised before the request goes out; the failure handlers lower it again.
  joiningRoom = true;
  service->joinOrCreateRoom(roomName, options);
  showTextMessage(std::string(battle::banner::createdRoom), kBannerSeconds);
}

// The coin check comes first, so a player who can't pay changes no state: with a bet of 100, 100
// coins are enough and 99 open the dialog. indexRoom counts into createdRooms, the last list
// received, which may have shrunk since the row was drawn; an index outside it is logged and
// ignored.
void RoomController::JoinRoom(int indexRoom, int betNum, int finnishKm) {
  if (coins() < betNum) {
    noMoneyMan();
    return;
  }
  RoomsService* service = rooms();
  if (!service || indexRoom < 0 || static_cast<std::size_t>(indexRoom) >= createdRooms.size()) {
    log("rooms: no listed room " + std::to_string(indexRoom) + " to join");
    return;
  }
  widgets::show(PanelLoading, true);
  batleMode = true;
  roomBet = betNum;
  finnishKM = finnishKm;
  if (TouchControl* tc = run()) {
    tc->BattleBet = betNum;
    tc->finnishKM = static_cast<float>(finnishKm);
  }
  widgets::show(CreateJoinRoomMenuPanle, false);
  joiningRoom = true;
  service->setNickName(battle::nickFor(profile().getString(keys::username)));
  service->joinRoom(createdRooms[static_cast<std::size_t>(indexRoom)].name);
}

// The typed code is itself the room's name. Unlike JoinRoom, this sets neither roomBet nor
// finnishKM, since a code says nothing about them. A code of the wrong length is dropped without a
// message, before anything is touched.
void RoomController::JoinRoomPrivate() {
  const InputField* field = CodeRoom ? CodeRoom->getComponent<InputField>() : nullptr;
  const std::string code = field ? field->text : widgets::textOf(CodeRoom);
  if (code.size() != static_cast<std::size_t>(battle::kPrivateCodeLength)) return;
  RoomsService* service = rooms();
  if (!service) return;
  widgets::show(PanelLoading, true);
  batleMode = true;
  widgets::show(CreateJoinRoomMenuPanle, false);
  joiningRoom = true;
  service->setNickName(battle::nickFor(profile().getString(keys::username)));
  service->joinRoom(code);
}

void RoomController::onCreatedRoom() {
  if (!inCharge()) return;
  if (RoomsService* service = rooms()) service->setNickName(battle::nickFor(playerName));
}

void RoomController::onCreateRoomFailed(RoomsError, const std::string&) {
  if (!inCharge()) return;
  setStatus(kCreateFailed);
  // Without this hold, update() would replace the failure text with the connection state on the
  // next frame. A failure at time 12 stays readable until 15.
  statusHeldUntil_ = time().time + kFailureStatusSeconds;
  joiningRoom = false;
  widgets::show(PanelLoading, false);
  widgets::show(CreateRoomMenuButton, true);
}

void RoomController::onJoinRoomFailed(RoomsError, const std::string&) {
  if (inCharge()) joinFailed();
}

// From the lobby, a failed join leads on to a fallback room, created if it doesn't exist. noRoom
// goes up first, so the first failure asks for the prefix plus "1" and the next for "2", never the
// same name twice in a row. Outside the lobby no room can be asked for, so the run just continues.
void RoomController::joinFailed() {
  RoomsService* service = rooms();
  if (service && service->inLobby()) {
    service->setNickName(battle::nickFor(profile().getString(keys::username)));
    ++noRoom;
    roomName = std::string(battle::kFallbackPrefix) + std::to_string(noRoom);
    service->joinOrCreateRoom(roomName, battle::fallbackRoomOptions());
  } else if (TouchControl* tc = run()) {
    tc->ContinueGame();
  }
  setStatus(kJoinFailed);
  statusHeldUntil_ = time().time + kFailureStatusSeconds;
  joiningRoom = false;
}

void RoomController::noMoneyMan() {
  playerName = profile().getString(keys::username);
  GameObject* canvas = world().find("Canvas");
  if (!DetailPanel || !canvas) return;
  GameObject& dialog = world().instantiate(*DetailPanel, canvas);
  // hideDetail finds the dialog by this exact name, so the two strings must match.
  dialog.setName("NoCoinDialog");
  widgets::setText(dialog.find("Panel/UiPrice"), "");
  widgets::setText(dialog.find("Panel/UiTitle"), "Not Enough Coin");
  widgets::setText(dialog.find("Panel/UiDescription"), "Collect More Coin by Running");
  for (const char* hidden : {"Panel/backPrice", "Panel/CoinIcon", "Panel/backIcon"})
    widgets::show(dialog.find(hidden), false);
  widgets::setText(dialog.find("Panel/buyIcon"), "CLOSE");
  // Both the corner button and the relabelled buy button close the dialog. Either may be missing
  // from the template and is then skipped.
  for (const char* closer : {"Panel/ButtonClose", "Panel/buyIcon"})
    if (GameObject* o = dialog.find(closer))
      if (Button* b = o->getComponent<Button>()) {
        b->onClick.addListener(boundTo(*this, &RoomController::hideDetail));
      }
  widgets::place(Ref<GameObject>(&dialog), {0.0f, 0.0f}, {0.0f, 0.0f});
  // Activated last, once the texts, hidden parts and placement are set.
  dialog.setActive(true);
}

// Destroys every matching child, so dialogs stacked by repeated attempts go with one press. Those
// already marked destroyed but still listed under the canvas are passed over.
void RoomController::hideDetail() {
  GameObject* canvas = world().find("Canvas");
  if (!canvas) return;
  for (const auto& child : canvas->children())
    if (child->name() == "NoCoinDialog" && !child->isDestroyed()) world().destroy(*child);
}

}  // namespace tb
