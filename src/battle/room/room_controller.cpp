/*
 * Sets the controller up, ties it to its neighbours and decides what runs each frame. On awake it
 * registers as a listener of the rooms service and hooks the bot and item components; start then
 * reads the profile to choose between the online lobby and training. From there control arrives
 * two ways: service events, accepted only while inCharge() holds, and update, which refreshes the
 * status line and hands over to raceFrame. The small accessors look up the service, run, ledger
 * and profile on every call, so their pointers can be null and callers test them. onDestroy undoes
 * the registration.
 */
#include "battle/room/room_controller.h"

#include <cmath>

#include "battle/bots/bot_control.h"
#include "battle/bots/bot_spawner.h"
#include "battle/items/battle_items.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/cloud_save.h"
#include "platform/services/linked_service.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/run_session.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

// Copies only the two configured strings besides the base. Everything else takes the header's
// defaults: a copy has no scene references, no rows, no held flags and a null listeningTo_, so it
// is not registered with the service until its own awake runs.
RoomController::RoomController(const RoomController& other)
    : Behaviour<RoomController>(other), RoomsListener(), playerName(other.playerName), gameVersion(other.gameVersion) {}

// Publishes the controller under string names in four groups: stored fields, computed properties,
// operations and scene references. The strings are separate from the members, so renaming a member
// here does not rename its key, and odd spellings such as "batleMode" are part of the key.
// stakeHeld gives 0 when the ledger holds no stake.
void RoomController::reflect(Reflector<RoomController>& r) {
  r.field("playerName", &RoomController::playerName)
      .field("gameVersion", &RoomController::gameVersion)
      .field("roomName", &RoomController::roomName)
      .field("joiningRoom", &RoomController::joiningRoom)
      .field("batleMode", &RoomController::batleMode)
      .field("isPrivate", &RoomController::isPrivate)
      .field("noRoom", &RoomController::noRoom)
      .field("isLoadLoby", &RoomController::isLoadLoby)
      .field("isLoadBot", &RoomController::isLoadBot)
      .field("forceDisconect", &RoomController::forceDisconect)
      .field("roomBet", &RoomController::roomBet)
      .field("finnishKM", &RoomController::finnishKM)
      .field("battlePrize", &RoomController::battlePrize)
      .field("winnerName", &RoomController::winnerName)
      .field("lastBet", &RoomController::lastBet)
      .field("lastFin", &RoomController::lastFin)
      .field("chRoomShow", &RoomController::chRoomShow)
      .field("chRoomShow2", &RoomController::chRoomShow2)
      .field("myActorNumber", &RoomController::myActorNumber)
      .field("isSendMessage", &RoomController::isSendMessage)
      .field("countBot", &RoomController::countBot)
      .field("training", &RoomController::training)
      .property("stakeHeld", [](const RoomController& c) { return c.ledger().holdsStake() ? c.ledger().stake() : 0; })
      .property("serverAddress",
                [](const RoomController& c) {
                  // The service may be absent, in which case the address reads as an empty string.
                  const RoomsService* service = c.rooms();
                  return service ? service->serverAddress() : std::string();
                })
      .property("statusText", [](const RoomController& c) { return c.statusText(); })
      .property("lastBanner", [](const RoomController& c) { return c.lastBanner(); })
      .property("rowCount", [](const RoomController& c) { return c.rowCount(); })
      .property("roomCount", [](const RoomController& c) { return static_cast<int>(c.createdRooms.size()); });
  r.op("StartPage", &RoomController::StartPage)
      .op("RefreshLoby", &RoomController::RefreshLoby)
      .op("ShowLobby", &RoomController::ShowLobby)
      .op("HideLobby", &RoomController::HideLobby)
      .op("CreateRoomMenu", &RoomController::CreateRoomMenu)
      .op("CreateJoinRoomMenu", &RoomController::CreateJoinRoomMenu)
      .op("ValueChangeCheck", &RoomController::ValueChangeCheck)
      .op("ValueChangeCheckUser", &RoomController::ValueChangeCheckUser)
      .op("ValueChangeCheckBet", &RoomController::ValueChangeCheckBet)
      .op("ValueChangeCheckBot", &RoomController::ValueChangeCheckBot)
      .op("CreateRoom", &RoomController::CreateRoom)
      .op("JoinRoom", &RoomController::JoinRoom)
      .op("JoinRoomPrivate", &RoomController::JoinRoomPrivate)
      .op("LeaveRoom", &RoomController::LeaveRoom)
      .op("DisconnectPlayer", &RoomController::DisconnectPlayer)
      .op("ForceDisconnect", &RoomController::ForceDisconnect)
      .op("signOut", &RoomController::signOut)
      .op("shareCode", &RoomController::shareCode)
      .op("OkChange", &RoomController::OkChange)
      .op("ShowHowtoPlay", &RoomController::ShowHowtoPlay)
      .op("HideHowtoPlay", &RoomController::HideHowtoPlay)
      .op("ShowReconnect", &RoomController::ShowReconnect)
      .op("DirectMulti", &RoomController::DirectMulti)
      .op("hideDetail", &RoomController::hideDetail)
      .op("kickPlayer", &RoomController::kickPlayer)
      .op("BattleReady", &RoomController::BattleReady)
      .op("Unready", &RoomController::Unready)
      .op("ChangeRoomSetting", &RoomController::ChangeRoomSetting)
      .op("ReadyAgain", &RoomController::ReadyAgain)
      .op("LoadBot", &RoomController::LoadBot)
      .op("showTextMessage", &RoomController::showTextMessage);
  // Pairs each key with a pointer to member, so one loop registers them all; a new scene reference
  // needs a line here as well as its declaration. plyr can't be listed, since it is a
  // Ref<TouchControl> and the table takes Ref<GameObject> members only. awake and run() find it
  // through the session instead.
  static constexpr std::pair<const char*, Ref<GameObject> RoomController::*> kRefs[] = {
      {"LobbyRoot", &RoomController::LobbyRoot},
      {"LobbyScrollView", &RoomController::LobbyScrollView},
      {"RoomListItem", &RoomController::RoomListItem},
      {"LobbyStatusText", &RoomController::LobbyStatusText},
      {"PanelLoading", &RoomController::PanelLoading},
      {"CreateRoomMenuPanle", &RoomController::CreateRoomMenuPanle},
      {"CrtRoomName", &RoomController::CrtRoomName},
      {"roomCreatePageDistancSlider", &RoomController::roomCreatePageDistancSlider},
      {"roomCreatePageUserSlider", &RoomController::roomCreatePageUserSlider},
      {"roomCreatePageBetSlider", &RoomController::roomCreatePageBetSlider},
      {"roomCreatePageBotSlider", &RoomController::roomCreatePageBotSlider},
      {"roomCreatePageDistance", &RoomController::roomCreatePageDistance},
      {"roomCreatePageMaxuser", &RoomController::roomCreatePageMaxuser},
      {"roomCreatePageMaxBet", &RoomController::roomCreatePageMaxBet},
      {"roomCreatePageMaxBot", &RoomController::roomCreatePageMaxBot},
      {"PrivateRoom", &RoomController::PrivateRoom},
      {"CreateRoomMenuButton", &RoomController::CreateRoomMenuButton},
      {"CreateJoinRoomMenuPanle", &RoomController::CreateJoinRoomMenuPanle},
      {"CodeRoom", &RoomController::CodeRoom},
      {"PrivateRoomName", &RoomController::PrivateRoomName},
      {"panelInMultiGame", &RoomController::panelInMultiGame},
      {"PlayerRowTemplate", &RoomController::PlayerRowTemplate},
      {"notTopFive", &RoomController::notTopFive},
      {"DetailPanel", &RoomController::DetailPanel},
      {"conProblem", &RoomController::conProblem},
      {"panelInGameNotConnect", &RoomController::panelInGameNotConnect},
      {"roomSettingChanged", &RoomController::roomSettingChanged},
      {"HowtotPanelBig", &RoomController::HowtotPanelBig},
      {"StartPointPanel", &RoomController::StartPointPanel},
      {"HowtotPanel", &RoomController::HowtotPanel},
      {"questNitemPanel", &RoomController::questNitemPanel},
      {"PlayerLeftText", &RoomController::PlayerLeftText},
      {"NameText", &RoomController::NameText},
      {"accountStatus", &RoomController::accountStatus},
      {"panelListitem", &RoomController::panelListitem},
      {"labelPleaseWait", &RoomController::labelPleaseWait},
      {"multiplayerButton", &RoomController::multiplayerButton},
      {"singleplayerButton", &RoomController::singleplayerButton},
      {"iconNocon", &RoomController::iconNocon},
      {"textButtonLogin", &RoomController::textButtonLogin},
      {"mapGen", &RoomController::mapGen},
      {"tombstone", &RoomController::tombstone},
      {"surpriseParticle", &RoomController::surpriseParticle},
      {"surpriseParticlex", &RoomController::surpriseParticlex},
      {"spawnEffect", &RoomController::spawnEffect},
      {"spawnPoint", &RoomController::spawnPoint},
      {"avatarTemplate", &RoomController::avatarTemplate},
  };
  for (const auto& [name, member] : kRefs) r.reference(name, member);
}

RoomsService* RoomController::rooms() const { return world().service<RoomsService>(); }

// Prefers the reference in plyr and falls back to the session's local player when that is empty or
// no longer resolves. The result can still be null, for instance with no session, so callers test
// it each time rather than keep it.
TouchControl* RoomController::run() const {
  if (TouchControl* tc = plyr.get()) return tc;
  const RunSession* session = RunSession::of(world());
  return session ? session->local() : nullptr;
}

StakeLedger& RoomController::ledger() const { return StakeLedger::of(world()); }

Profile RoomController::profile() const { return Profile::current(world()); }

BotSpawner* RoomController::spawner() const { return gameObject().getComponent<BotSpawner>(); }

int RoomController::coins() const { return profile().userInt(suffix::coinAmount); }

// The profile is flushed before the cloud save is asked for, so local changes are written out
// first. Without a linked CloudSave, the flush is all that happens.
void RoomController::saveToCloud() const {
  profile().flush();
  if (CloudSave* save = linkedService<CloudSave>(world())) save->SaveDataAll();
}

void RoomController::awake() {
  const RunSession* session = RunSession::of(world());
  // A reference already set is kept; the session only fills an empty one.
  if (!plyr && session && session->local()) plyr = Ref<TouchControl>(session->local());
  // The pointer is kept so that onDestroy unregisters from the very service used here, even if a
  // later lookup would give another or none.
  listeningTo_ = rooms();
  if (listeningTo_) listeningTo_->addListener(this);
  if (BotSpawner* bots = spawner())
    bots->onBotsChanged = [self = Ref<RoomController>(this)] {
      // The callback holds a Ref instead of a bare this, because the spawner can call it after the
      // controller is gone; live() then gives null and nothing happens.
      if (RoomController* c = self.live()) c->rebuildPlayerList();
    };
  if (BattleItems* items = gameObject().getComponent<BattleItems>())
    items->showBanner = [self = Ref<RoomController>(this)](const std::string& text) {
      // Same guard as above. An item's banner takes the normal relay, so it waits its turn and
      // reaches the whole room.
      if (RoomController* c = self.live()) c->showTextMessage(text, kBannerSeconds);
    };
  for (const Ref<GameObject>* hidden : {&NameText, &panelInMultiGame, &panelListitem, &multiplayerButton, &notTopFive})
    widgets::show(*hidden, false);
  widgets::show(labelPleaseWait, true);
  widgets::place(LobbyRoot, {0.0f, 0.0f}, {0.0f, 0.0f});
  widgets::show(PanelLoading, true);
}

// The run controller switches this object on for a battle (1) or the training race (2).
void RoomController::start() {
  const int mode = profile().getInt(keys::exeBattle);
  if (mode == 1) {
    // Set before connecting, because inCharge() reads it: with the flag still false,
    // onConnectedToMaster would return early and the lobby would never open. Any mode other than 1
    // or 2 leaves the controller idle.
    isLoadLoby = true;
    StartPage();
  } else if (mode == 2) {
    LoadBot();
  }
}

void RoomController::onDestroy() {
  if (listeningTo_) {
    // Unregisters before disconnecting, so that the disconnect cannot call back into an object
    // being destroyed.
    listeningTo_->removeListener(this);
    if (listeningTo_->isConnected()) listeningTo_->disconnect();
  }
  listeningTo_ = nullptr;
}

// One frame, while the run controller is not waiting and has loaded.
void RoomController::update() {
  // The lobby's status follows the connection, except for a while after a failure was told.
  if (widgets::isOpen(LobbyRoot) && time().time >= statusHeldUntil_)
    if (const RoomsService* service = rooms()) setStatus(std::string("Status: ") + clientStateName(service->state()));
  TouchControl* tc = run();
  // Placed after the status refresh, so the lobby's status line keeps moving even while the run is
  // waiting or still loading.
  if (!tc || tc->isWaiting || !tc->isCompleteloading) return;
  // Narrower than inCharge(): batleMode alone lets room events through but does not run the race
  // frame.
  if (!isLoadLoby && !training) return;
  raceFrame();
}

// Reads the text back from the widget, as no copy is stored; it therefore returns what the lobby
// shows at that moment.
std::string RoomController::statusText() const { return widgets::textOf(LobbyStatusText); }

}  // namespace tb
