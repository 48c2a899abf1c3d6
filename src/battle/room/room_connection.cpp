// Connecting to the rooms service, the lobby panel, leaving, and the panels of a lost connection.
#include <algorithm>
#include <cctype>

#include "battle/room/race_rules.h"
#include "battle/room/room_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/game_services.h"
#include "platform/ui/rect_transform.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

// The customisation scene a battle goes back to.
constexpr const char* kCustomScene = "Custom";

}  // namespace

void RoomController::showPanel(const Ref<GameObject>& panel) const {
  widgets::place(panel, {0.0f, 0.0f}, {0.0f, 0.0f});
  widgets::show(panel, true);
}

void RoomController::setStatus(const std::string& text) const { widgets::setText(LobbyStatusText, text); }

// Acts as a toggle: a call while connected drops the connection and hides the loading panel, and
// the next call connects again. connect() only sends the request; the lobby opens later, when
// onConnectedToMaster arrives.
void RoomController::StartPage() {
  RoomsService* service = rooms();
  if (!service) return;
  if (service->isConnected()) {
    service->disconnect();
    widgets::show(PanelLoading, false);
    return;
  }
  service->connect(gameVersion);
}

// Looks every tenth of a second whether the run has finished loading, then hides the panel. The
// run controller is fetched again on each pass, because it may be gone after a wait; with none,
// the loop ends at once instead of spinning forever. Callers test loadingWaitRunning_ first, so
// two copies don't fight over the panel.
Routine RoomController::loadingWait() {
  loadingWaitRunning_ = true;
  widgets::show(PanelLoading, true);
  for (;;) {
    const TouchControl* tc = run();
    if (!tc || tc->isCompleteloading) break;
    co_await waitSeconds(0.1f);
  }
  widgets::show(PanelLoading, false);
  loadingWaitRunning_ = false;
}

// Shared by the normal lobby entry, which offers the single player button, and by DirectMulti,
// which hides it. The name is read from the profile again, so a change made since the last visit
// shows.
void RoomController::enterLobbyScreen(bool showSinglePlayer) {
  playerName = profile().getString(keys::username);
  widgets::show(panelInGameNotConnect, false);
  widgets::show(panelListitem, true);
  widgets::show(labelPleaseWait, false);
  widgets::show(multiplayerButton, false);
  widgets::show(singleplayerButton, showSinglePlayer);
  if (TouchControl* tc = run()) {
    tc->isMultiplayerMode = true;
    tc->isWaiting = false;
  }
  widgets::show(NameText, true);
  widgets::setText(NameText, playerName);
  widgets::show(iconNocon, false);
}

void RoomController::onConnectedToMaster() {
  if (!inCharge()) return;
  if (training) return;  // the training room opens its own way
  if (!loadingWaitRunning_) startRoutine(loadingWait());
  if (RoomsService* service = rooms()) service->joinLobby();
  enterLobbyScreen(true);
  showPanel(LobbyRoot);
}

// When already connected, joining the lobby is enough. Otherwise it only connects, and
// onConnectedToMaster joins the lobby afterwards.
void RoomController::RefreshLoby() {
  widgets::show(PanelLoading, true);
  RoomsService* service = rooms();
  if (!service) return;
  if (service->isConnected())
    service->joinLobby();
  else
    service->connect(gameVersion);
}

void RoomController::ShowLobby() { showPanel(LobbyRoot); }

void RoomController::HideLobby() {
  if (RoomsService* service = rooms()) service->disconnect();
  widgets::show(panelListitem, false);
  widgets::show(labelPleaseWait, true);
  widgets::show(LobbyRoot, false);
}

// The refund runs while the client is still in the room, before leaveRoom() is sent. Only an
// amount above zero changed the coins, so only then is a save made.
void RoomController::LeaveRoom() {
  RoomsService* service = rooms();
  if (service && service->inRoom()) {
    if (const int back = ledger().refund(profile()); back > 0) saveToCloud();
    service->leaveRoom();
  }
  if (TouchControl* tc = run()) tc->isMultiplayerMode = false;
}

void RoomController::DisconnectPlayer() {
  if (leavingForCustom_) return;
  startRoutine(disconnectAndLoad());
}

Routine RoomController::disconnectAndLoad() {
  // Must be set before disconnect(): it makes onDisconnected skip the problem panels and
  // DisconnectPlayer ignore a second press.
  leavingForCustom_ = true;
  // A stake for a race that never started goes back with the player.
  if (ledger().refund(profile()) > 0) saveToCloud();
  RoomsService* service = rooms();
  if (service) service->disconnect();
  while (service && service->isConnected()) co_await nextFrame();
  // Cleared only once the service reports the connection closed, so a late onDisconnected still
  // counts as wanted.
  leavingForCustom_ = false;
  world().loadScene(kCustomScene);
}

void RoomController::ForceDisconnect() {
  if (RoomsService* service = rooms()) service->disconnect();
}

void RoomController::signOut() {
  std::string caption = widgets::textOf(textButtonLogin);
  // The caption is lowered so that "Logout" and "LOGOUT" both match. The parameter is unsigned
  // char because std::tolower is undefined for negative char values.
  std::transform(caption.begin(), caption.end(), caption.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (caption != "logout") return;
  if (GameServices* services = world().service<GameServices>()) services->signOut();
  // Set before the disconnect, so that onDisconnected returns right after the refund and opens no
  // problem panel.
  forceDisconect = true;
  ForceDisconnect();
}

void RoomController::DirectMulti() {
  if (!loadingWaitRunning_) startRoutine(loadingWait());
  enterLobbyScreen(false);
  showPanel(StartPointPanel);
  widgets::show(HowtotPanel, false);
  if (TouchControl* tc = run()) {
    tc->IsInGame = true;
    tc->ContinueGame();
  }
  widgets::show(PanelLoading, false);
}

void RoomController::ShowReconnect(bool show) { widgets::show(conProblem, show); }
void RoomController::ShowHowtoPlay() { showPanel(HowtotPanelBig); }
void RoomController::HideHowtoPlay() { widgets::show(HowtotPanelBig, false); }

// The lobby is shown first and the problem panel after it, and the latter only if the client has
// not landed back in the lobby and did not sign out.
void RoomController::onLeftRoom() {
  if (!inCharge()) return;
  if (!batleMode || training) return;
  if (ledger().refund(profile()) > 0) saveToCloud();
  showPanel(LobbyRoot);
  const RoomsService* service = rooms();
  if (service && !service->inLobby() && !forceDisconect) showPanel(conProblem);
}

void RoomController::onDisconnected(DisconnectCause cause) {
  if (!inCharge()) return;
  log(std::string("rooms: disconnected (") + disconnectCauseName(cause) + ")");
  // Comes before the early returns below, so a held stake goes back whether the player signed out,
  // left for the other scene or lost the connection.
  if (ledger().refund(profile()) > 0) saveToCloud();
  if (forceDisconect) return;
  widgets::show(PanelLoading, false);
  if (TouchControl* tc = run()) tc->isWaiting = false;
  if (leavingForCustom_) return;  // the player asked to go; no problem to report
  // With the lobby flow active, any unexpected cause opens the problem panel. Otherwise only
  // causes whose name contains "ExceptionOnConnect" are shown, through the no-connection icon.
  if (isLoadLoby) {
    showPanel(conProblem);
  } else if (std::string(disconnectCauseName(cause)).find("ExceptionOnConnect") != std::string::npos) {
    widgets::show(LobbyRoot, false);
    widgets::show(iconNocon, true);
  }
}

}  // namespace tb
