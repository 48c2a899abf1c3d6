#pragma once
// RoomController: the battle's one link to the rooms service, on "_NetworkManager". It connects,
// shows the lobby with its room list, creates and joins rooms (public, private by a six-digit
// code, and the hidden fallback room), seats the bear in its lane, keeps the player list, takes
// and returns stakes, starts the race when every player is ready, publishes the score, decides
// the winner, relays banners, and restarts the race when the master changes or the others
// leave. It also runs the training race against bots in a room of the player's own.
//
// Split by concern:
//   room_controller.cpp          registration, creation, the per-frame order, service events
//   room_connection.cpp          connecting, the lobby panel, leaving and the problem panels
//   room_list.cpp                the lobby's room list and its rows
//   room_join.cpp                create / join / join by code / fallback room, the no-coin dialog
//   room_race.cpp                room entry, stakes, start, score, winner, settings changes
//   room_players.cpp             the player list, its rows, tombstones and the online ranks
//   room_banners.cpp             banners relayed through "msg"
//   room_restart.cpp             players entering and leaving, master change, restart, kick
//   room_share.cpp               sharing a private room's code
//   room_training.cpp            the training race
#include <string>
#include <vector>

#include "battle/room/stake_ledger.h"
#include "platform/core/component.h"
#include "platform/services/rooms_service.h"

namespace tb {

class TouchControl;
class Profile;
class BotSpawner;

class RoomController : public Behaviour<RoomController>, public RoomsListener {
 public:
  static constexpr std::string_view kTypeName = "RoomController";
  static void reflect(Reflector<RoomController>& r);

  RoomController() = default;
  RoomController(const RoomController& other);

  static constexpr float kBannerSeconds = 2.0f;
  static constexpr float kSpawnEffectSeconds = 3.0f;
  static constexpr float kFailureStatusSeconds = 3.0f;
  static constexpr float kBotLookSeconds = 1.0f;

  // ---- Connection and lobby ------------------------------------------------------------------
  Ref<TouchControl> plyr;
  std::string playerName = "Player 1";
  std::string gameVersion = "1.0";
  std::vector<RoomInfo> createdRooms;  // the last room list received
  std::string roomName = "Room 1";
  bool joiningRoom = false;
  bool batleMode = false;  // created or joined a battle room
  bool isPrivate = false;
  int noRoom = 0;  // failed joins, numbering the fallback room
  bool isLoadLoby = false;
  bool isLoadBot = false;  // scene data only: skips the race logic
  bool forceDisconect = false;

  // ---- Race --------------------------------------------------------------------------------
  int roomBet = 0;
  int finnishKM = 0;
  int battlePrize = 0;  // this client's pot: stake x players when all were ready
  std::string winnerName;
  int lastBet = 0, lastFin = 0;
  bool chRoomShow = false, chRoomShow2 = false;
  int myActorNumber = 0;
  bool isSendMessage = false;
  int countBot = 0;
  bool training = false;  // the race against bots in a room of the player's own

  // ---- Scene references ------------------------------------------------------------------
  Ref<GameObject> LobbyRoot, LobbyScrollView, RoomListItem, LobbyStatusText, PanelLoading;
  Ref<GameObject> CreateRoomMenuPanle, CrtRoomName, roomCreatePageDistancSlider, roomCreatePageUserSlider,
      roomCreatePageBetSlider, roomCreatePageBotSlider, roomCreatePageDistance, roomCreatePageMaxuser,
      roomCreatePageMaxBet, roomCreatePageMaxBot, PrivateRoom, CreateRoomMenuButton;
  Ref<GameObject> CreateJoinRoomMenuPanle, CodeRoom, PrivateRoomName;
  Ref<GameObject> panelInMultiGame, PlayerRowTemplate, notTopFive, DetailPanel;
  Ref<GameObject> conProblem, panelInGameNotConnect, roomSettingChanged, HowtotPanelBig, StartPointPanel, HowtotPanel,
      questNitemPanel;
  Ref<GameObject> PlayerLeftText, NameText, accountStatus;
  Ref<GameObject> panelListitem, labelPleaseWait, multiplayerButton, singleplayerButton, iconNocon, textButtonLogin;
  Ref<GameObject> mapGen;
  // Templates and anchors of the race.
  Ref<GameObject> tombstone, surpriseParticle, surpriseParticlex, spawnEffect, spawnPoint, avatarTemplate;

  // ---- Operations bound to the interface ---------------------------------------------------
  void StartPage();
  void RefreshLoby();
  void ShowLobby();
  void HideLobby();
  void CreateRoomMenu();
  void CreateJoinRoomMenu();
  void ValueChangeCheck();
  void ValueChangeCheckUser();
  void ValueChangeCheckBet();
  void ValueChangeCheckBot();
  void CreateRoom();
  void JoinRoom(int indexRoom, int betNum, int finnishKm);
  void JoinRoomPrivate();
  void LeaveRoom();
  void DisconnectPlayer();
  void ForceDisconnect();
  void signOut();
  void shareCode();
  void OkChange();
  void ShowHowtoPlay();
  void HideHowtoPlay();
  void ShowReconnect(bool show);
  void DirectMulti();
  void hideDetail();
  void kickPlayer(const std::string& nickName);
  // The race.
  void BattleReady();
  void Unready();
  void ChangeRoomSetting();
  // The results' rematch: this client goes back to the start for the next race.
  void ReadyAgain();
  void LoadBot();
  // Banners, relayed to the room.
  void showTextMessage(const std::string& message, float duration);

  // ---- Reading the state (scenarios, tests) -----------------------------------------------
  // The world's ledger of this player's stakes and pay-outs, shared with the run controller.
  StakeLedger& ledger() const;
  std::string statusText() const;
  int rowCount() const;
  const std::string& lastBanner() const { return bannerText_; }

  // ---- Engine ------------------------------------------------------------------------------
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // ---- Service events ----------------------------------------------------------------------
  void onConnectedToMaster() override;
  void onDisconnected(DisconnectCause cause) override;
  void onRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void onCreatedRoom() override;
  void onCreateRoomFailed(RoomsError error, const std::string& message) override;
  void onJoinedRoom() override;
  void onJoinRoomFailed(RoomsError error, const std::string& message) override;
  void onLeftRoom() override;
  void onPlayerEntered(const RoomPlayer& player) override;
  void onPlayerLeft(const RoomPlayer& player) override;
  void onMasterClientSwitched(const RoomPlayer& newMaster) override;

 private:
  // Whether this client plays a battle here: the room events are the controller's only then.
  bool inCharge() const { return isLoadLoby || training || batleMode; }
  RoomsService* rooms() const;
  TouchControl* run() const;
  Profile profile() const;
  BotSpawner* spawner() const;
  void saveToCloud() const;
  int coins() const;
  void loadMap();

  // Connection.
  Routine loadingWait();
  Routine disconnectAndLoad();
  void showPanel(const Ref<GameObject>& panel) const;
  void setStatus(const std::string& text) const;
  void enterLobbyScreen(bool showSinglePlayer);
  // Room list.
  void buildRoomRows();
  // Joining.
  void setOwnStartKeys();
  void joinFailed();
  void noMoneyMan();
  float sliderValue(const Ref<GameObject>& slider) const;
  void setSlider(const Ref<GameObject>& slider, float value) const;
  // Race.
  void enterRoom();
  void raceFrame();
  void settingsCheck(TouchControl& tc);
  void catchUpBots(const RoomState& room, bool master);
  void settingsChangeNotice(TouchControl& tc);
  void placeFinishMarkers(float distance);
  void seatBear(int lane);
  void ownReadyDropped(TouchControl& tc);
  void collectPotWhenAlone();
  // Players.
  void rebuildPlayerList();
  void updateRows(TouchControl& tc);
  void updateTombstone(const RoomPlayer& player, TouchControl& tc);
  GameObject* addRow(const std::string& name, int number);
  void LoadUsersAndDisplay();
  // Banners.
  Routine bannerRelay(std::string message, float duration);
  void writeMessageToAll(const std::string& text) const;
  void updateBanner(const std::vector<RoomPlayer>& players);
  // Restart.
  void restartRace(bool resetEveryone);
  Routine collectBotsAfter(std::vector<Ref<GameObject>> old);
  Routine spawnEffectFor(float seconds);
  // Share.
  Routine shareRoutine();
  // Training.
  Routine trainingRoutine();

  RoomsService* listeningTo_ = nullptr;
  std::vector<Ref<GameObject>> finishMarkers_;
  std::vector<Ref<GameObject>> rows_;
  bool loadingWaitRunning_ = false;
  bool leavingForCustom_ = false;
  bool sharing_ = false;
  double nextBotLook_ = 0.0;      // when a client missing bots looks for them again
  double statusHeldUntil_ = 0.0;  // a failure's status text stays this long
  bool seenSettings_ = false;     // the room's settings were read once: later reads may be changes
  bool sawOwnReady_ = false;      // our "Ready" = "1" came back from the room
  std::string bannerText_;        // the last banner this client relayed
};

}  // namespace tb
