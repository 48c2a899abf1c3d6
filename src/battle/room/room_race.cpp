// The race in a room: entering it (settings, lane, finish markers), placing and taking back the
// stake, the all-ready start, the published score, the winner, and changed race settings.
#include <cmath>
#include <cstdio>

#include "battle/bots/bot_control.h"
#include "battle/bots/bot_spawner.h"
#include "battle/items/battle_items.h"
#include "battle/lanes.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/race_rules.h"
#include "battle/room/room_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "world/map_generator.h"

namespace tb {

namespace {

// A room without race settings (the fallback room) races for no stake over this distance; its
// master writes them into the room so every client and the lobby read the same.
constexpr int kDefaultDistance = 1000;

// Zero padding gives ten characters for a four-digit year, which fits the buffer with its end
// mark. The text is compared for equality with the stored one.
std::string dayText(const LocalDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.year, t.month, t.day);
  return text;
}

// Score and death must be present from the start: raceFrame publishes a new value only where the
// key already exists, so without these it would send neither.
Properties startKeys() {
  return {{std::string(battle::player_key::Ready), battle::text("0")},
          {std::string(battle::player_key::msg), battle::text("")},
          {std::string(battle::player_key::BattleScore), battle::text("0")},
          {std::string(battle::player_key::BattleDie), battle::text("0")}};
}

}  // namespace

// Overwrites what an earlier race left behind, so an old "1" or an old score doesn't count in the
// new room. Without a local player nothing is sent.
void RoomController::setOwnStartKeys() {
  RoomsService* service = rooms();
  const RoomPlayer* me = service ? service->localPlayer() : nullptr;
  if (me) service->setPlayerProperties(me->actorNumber, startKeys());
}

void RoomController::onJoinedRoom() {
  if (!inCharge()) return;
  widgets::show(PanelLoading, false);
  joiningRoom = false;
  if (training) return;  // the training race seats itself
  enterRoom();
}

// Moves the bear sideways only; height and distance along the track stay.
void RoomController::seatBear(int lane) {
  TouchControl* tc = run();
  if (!tc) return;
  Vec3 p = tc->transform().position();
  p.x = battle::laneX(world(), lane, p.x);
  tc->transform().setPosition(p);
}

// Removes the earlier markers first, so it can be called again when the distance changes. For 1000
// the one marker stands at 975 and the three others at 976, 978 and 980.
void RoomController::placeFinishMarkers(float distance) {
  for (const Ref<GameObject>& m : finishMarkers_)
    if (GameObject* o = m.live()) world().destroy(*o);
  finishMarkers_.clear();
  auto place = [&](const Ref<GameObject>& original, float z) {
    // An original that isn't set is left out and the others are still placed.
    if (!original) return;
    GameObject& copy = world().instantiate(*original, {0.0f, 0.0f, z}, identityRotation());
    copy.setActive(true);
    finishMarkers_.push_back(copy.ref());
  };
  place(surpriseParticle, distance - 25.0f);
  for (float z : {distance - 24.0f, distance - 22.0f, distance - 20.0f}) place(surpriseParticlex, z);
}

// Takes the player from the lobby into the room. The settings are read before the seat, the
// markers and the bots that depend on them, and the avatar is made after the bear has its lane.
// Without a room or a run it shows the not-connected panel and changes nothing else.
void RoomController::enterRoom() {
  RoomsService* service = rooms();
  const RoomState* room = service ? service->currentRoom() : nullptr;
  TouchControl* tc = run();
  if (!room || !tc) {
    showPanel(panelInGameNotConnect);
    return;
  }
  widgets::show(PanelLoading, false);
  widgets::show(CreateRoomMenuButton, true);
  ledger().nextRace(profile());
  // Makes the first settingsCheck in this room record its settings without announcing them as a
  // change from the last room.
  seenSettings_ = false;
  setOwnStartKeys();
  rebuildPlayerList();
  const int players = room->playerCount;
  if (batleMode) {
    if (GameObject* label = PrivateRoomName.get()) {
      widgets::show(label->parent(), isPrivate);
      widgets::setText(PrivateRoomName, room->name);
    }
    const std::optional<int> bet = battle::readInt(room->customProperties, battle::room_key::bet);
    const std::optional<int> fin = battle::readInt(room->customProperties, battle::room_key::fin);
    if (!bet || !fin) {
      log("rooms: " + room->name + " has no race settings; racing for no stake over " +
          std::to_string(kDefaultDistance) + " m");
      // Just one client writes the defaults; the others take the same values below without waiting
      // for them.
      if (service->isMasterClient())
        service->setRoomProperties({{std::string(battle::room_key::bet), battle::text(0)},
                                    {std::string(battle::room_key::fin), battle::text(kDefaultDistance)},
                                    {std::string(battle::room_key::bot), battle::integer(0)}});
    }
    // A negative stake from the room counts as 0.
    tc->BattleBet = std::max(0, bet.value_or(0));
    tc->finnishKM = static_cast<float>(fin.value_or(kDefaultDistance));
    // Stake and distance are held twice: here for placing the stake and reckoning the prize, and
    // in the run for the race itself. Code that changes one must change the other.
    roomBet = tc->BattleBet;
    finnishKM = fin.value_or(kDefaultDistance);
    tc->setPhase(RunPhase::BattleLobby);
    tc->IsInGame = true;
    tc->BattleMaxPlayer = room->maxPlayers;
    tc->StartRunning(battle::kStartLine);
    widgets::setText(world().findByName("FinnishKM"), std::to_string(finnishKM) + " m");
    loadMap();
    // Must be known before the seat is chosen, since bots take up lanes too.
    countBot = battle::readInt(room->customProperties, battle::room_key::bot).value_or(0);
    // The lanes are counted from 0 across bots and players: with 2 bots and 3 players present this
    // bear gets lane 4, and the first player in a room without bots gets lane 0.
    seatBear(countBot + players - 1);
    // Derived from the number of players at entry; it is not the actorNumber that the service
    // gives and that property updates need.
    myActorNumber = players - 1;
    placeFinishMarkers(static_cast<float>(finnishKM));
    widgets::show(questNitemPanel, false);
    widgets::show(NameText, false);
    widgets::setText(accountStatus, "Battle Rank");
    widgets::show(LobbyRoot, false);
  }
  tc->EnemySpawnMinMax = {100000.0f, 100000.0f};
  tc->isMultiplayerMode = true;
  tc->ContinueGame();

  const Profile p = profile();
  const std::string today = dayText(world().clock().now());
  const std::string seen = p.userString(suffix::netDate);
  // The stored score lasts for one day. On the very first entry there is no date yet, and the
  // score is kept.
  if (!seen.empty() && seen != today) p.setUserInt(suffix::multiScore, 0);
  p.setUserString(suffix::netDate, today);
  p.flush();

  widgets::show(multiplayerButton, false);
  widgets::show(LobbyRoot, false);
  if (NetworkedObjects* objects = NetworkedObjects::of(world()); objects && avatarTemplate) {
    // Without a spawn point the avatar appears where the bear stands, which in a battle is the
    // lane chosen above.
    const Vec3 at = spawnPoint ? spawnPoint->transform().position() : tc->transform().position();
    objects->create(avatarTemplate->name(), at, identityRotation());
  }
  // The master alone creates items and bots; the other clients wait for the bots it made, and only
  // if the room says there are some.
  if (service->isMasterClient()) {
    if (BattleItems* items = gameObject().getComponent<BattleItems>()) items->spawnItem();
    // A slider between two values rounds up, so 1.2 asks for 2 bots.
    if (BotSpawner* bots = spawner()) bots->SpawnBot(static_cast<int>(std::ceil(sliderValue(roomCreatePageBotSlider))));
  } else if (countBot > 0) {
    if (BotSpawner* bots = spawner()) bots->waitReadBot();
  }
}

// Prefers the generator set on the controller and otherwise searches the world; with neither no
// map is loaded.
void RoomController::loadMap() {
  MapGenerator* generator = mapGen ? mapGen->getComponent<MapGenerator>() : nullptr;
  if (!generator) generator = world().findObjectOfType<MapGenerator>();
  if (generator) generator->loadMap();
}

// ---- Stakes ------------------------------------------------------------------------------------

void RoomController::BattleReady() {
  TouchControl* tc = run();
  RoomsService* service = rooms();
  const RoomPlayer* me = service ? service->localPlayer() : nullptr;
  // Once the race has started the stake is committed, and a late press must not touch it.
  if (!tc || !me || ledger().committed()) return;
  // A player who can't pay leaves the room. With a stake already held the balance isn't checked,
  // as the coins were taken by the earlier press.
  if (!ledger().holdsStake() && coins() < roomBet) {
    DisconnectPlayer();
    return;
  }
  tc->finnishKM = static_cast<float>(finnishKM);
  // Pressed again (or the echo of a press): the stake is taken once.
  if (!ledger().holdsStake() && ledger().place(profile(), roomBet))
    showTextMessage(battle::banner::placeBet(roomBet), kBannerSeconds);
  // The waiting phase is what lets raceFrame start the race and lets ownReadyDropped watch for a
  // withdrawn ready.
  tc->setPhase(RunPhase::BattleWaiting);
  tc->BattleWinGivePrice = false;
  tc->setBool("ready", true);
  Vec3 p = tc->transform().position();
  // Puts the bear back on the start line without leaving its lane.
  if (p.z != battle::kStartLine) tc->transform().setPosition({p.x, p.y, battle::kStartLine});
  // Cleared before the "1" is sent, so that the "0" still in the room until it arrives isn't taken
  // for a withdrawal.
  sawOwnReady_ = false;
  service->setPlayerProperties(me->actorNumber, {{std::string(battle::player_key::Ready), battle::text("1")}});
  profile().flush();
}

void RoomController::Unready() {
  TouchControl* tc = run();
  RoomsService* service = rooms();
  const RoomPlayer* me = service ? service->localPlayer() : nullptr;
  if (!tc || !me || ledger().committed()) return;
  // Either sign is enough to go on: just after a press the stake may be held while the "1" hasn't
  // come back yet.
  if (!battle::holds(me->customProperties, battle::player_key::Ready, "1") && !ledger().holdsStake()) return;
  service->setPlayerProperties(me->actorNumber, {{std::string(battle::player_key::Ready), battle::text("0")}});
  // The refund reports how many coins went back, and the banner shows that sum.
  const int back = ledger().refund(profile());
  showTextMessage(battle::banner::betReturned(back), kBannerSeconds);
  tc->setPhase(RunPhase::BattleLobby);
  tc->setBool("ready", false);
  sawOwnReady_ = false;
  profile().flush();
}

// The master (or a change of master) set this player's "Ready" back to "0" while it waited: it
// is back in the lobby with its stake, and may ready again.
void RoomController::ownReadyDropped(TouchControl& tc) {
  const RoomsService* service = rooms();
  const RoomPlayer* me = service ? service->localPlayer() : nullptr;
  if (!me || !tc.isBattleWaiting()) return;
  const bool ready = battle::holds(me->customProperties, battle::player_key::Ready, "1");
  // Example: after a press the first frames read "0" and are ignored, then "1" sets the flag, and
  // a later "0" is a real withdrawal that returns the stake.
  if (ready) {
    sawOwnReady_ = true;
    return;
  }
  if (!sawOwnReady_) return;  // our own "1" is still on its way
  sawOwnReady_ = false;
  // With nothing returned there is neither a banner nor a cloud save, but the phase still goes
  // back to the lobby.
  if (const int back = ledger().refund(profile()); back > 0) {
    showTextMessage(battle::banner::betReturned(back), kBannerSeconds);
    saveToCloud();
  }
  tc.setPhase(RunPhase::BattleLobby);
  tc.setBool("ready", false);
}

void RoomController::ChangeRoomSetting() {
  TouchControl* tc = run();
  RoomsService* service = rooms();
  if (!tc || !service || !service->isMasterClient()) return;
  // The typed texts are put into a property set so that they go through the same readInt that
  // later reads them from the room.
  const Properties typed{{"bet", battle::text(tc->BattleChangeBet)}, {"fin", battle::text(tc->BattleChangeDistance)}};
  const std::optional<int> bet = battle::readInt(typed, "bet");
  const std::optional<int> fin = battle::readInt(typed, "fin");
  // Both values are accepted or refused together: stake "0" with distance "500" passes, while
  // distance "0" or stake "-5" leaves both unchanged.
  if (!bet || !fin || *bet < 0 || *fin <= 0) {
    log("rooms: race settings \"" + tc->BattleChangeDistance + "\" m, \"" + tc->BattleChangeBet +
        "\" coins are not whole numbers; the room keeps its settings");
    return;
  }
  const BotSpawner* bots = spawner();
  service->setRoomProperties({{std::string(battle::room_key::bet), battle::text(tc->BattleChangeBet)},
                              {std::string(battle::room_key::fin), battle::text(tc->BattleChangeDistance)},
                              {std::string(battle::room_key::bot), battle::integer(bots ? bots->botCount() : 0)}});
  // The master takes the values at once. Its markers move later, when settingsCheck sees the new
  // distance in the room.
  roomBet = *bet;
  finnishKM = *fin;
  tc->BattleBet = roomBet;
  tc->finnishKM = static_cast<float>(finnishKM);
}

// ---- Every frame -------------------------------------------------------------------------------

void RoomController::raceFrame() {
  TouchControl* tc = run();
  RoomsService* service = rooms();
  if (!tc || !service) return;

  // Bots past the finish end the race here.
  if (const BotSpawner* bots = spawner())
    for (BotControl* bot : bots->bots())
      if (bot->transform().position().z > static_cast<float>(finnishKM) - 25.0f) {
        // Only a running race can end, so a bot that stays past the line doesn't set the phase
        // again on later frames.
        if (tc->phase() == RunPhase::BattleRacing) tc->setPhase(RunPhase::BattleOver);
        winnerName = bot->BotName;
        bot->speedContainer = 0.0f;
        bot->sit = 1.0f;
        bot->run = 0.0f;
      }

  if (!service->inRoom()) return;
  const std::vector<RoomPlayer>& players = service->playerList();
  if (batleMode || training) updateBanner(players);
  updateRows(*tc);

  // Outside battle and training only the list is kept up to date. While isLoadBot is set no race
  // can start and no score is published.
  if ((!batleMode && !training) || isLoadBot) return;

  // Comes after the bots' check, so a player found to have won replaces a bot's name.
  if (const std::optional<std::string> winner = battle::raceWinner(players, finnishKM)) {
    winnerName = *winner;
    if (tc->phase() == RunPhase::BattleRacing) tc->setPhase(RunPhase::BattleOver);
    tc->BattleWinnerName = winnerName;
  }
  tc->isBattleAllInStartPoint = battle::everyoneAtStart(players);

  // Must run before the start check: a player whose ready was withdrawn leaves the waiting phase
  // here, so a stake just refunded can't be committed below.
  ownReadyDropped(*tc);
  if (battle::everyoneReady(players)) {
    if (tc->isBattleWaiting()) {  // the first frame this client sees it: its race starts
      // Only players pay into the prize, not bots: a stake of 50 with 3 players gives 150.
      battlePrize = roomBet * static_cast<int>(players.size());
      service->setRoomOpen(false);
      // From here on BattleReady and Unready return early. Setting the racing phase next ends the
      // waiting, so this block runs once per race.
      ledger().commit();
      tc->setPhase(RunPhase::BattleRacing);
    }
  }

  if ((tc->isBattleMode() || tc->isBattleWaiting()) && service->currentRoom()) {
    const BotSpawner* bots = spawner();
    // Unlike the prize, this count includes the bots.
    tc->BattlePlayerCount = (bots ? bots->botCount() : 0) + static_cast<int>(players.size());
    if (!training) service->setRoomOpen(true);
    settingsCheck(*tc);
  }

  const RoomPlayer* me = service->localPlayer();
  if (!me) return;
  // Gathers what has changed so that one call sends it all; with no change nothing is sent that
  // frame.
  Properties own;
  if (tc->isBattleStart()) {
    if (const std::optional<std::string> stored =
            battle::readText(me->customProperties, battle::player_key::BattleScore)) {
      // Rounds up and never goes below 0, so 12.3 is published as "13" and -3.2 as "0". Comparing
      // with the stored text sends an update when the whole number changes, not every frame.
      const std::string now = std::to_string(std::max(0, static_cast<int>(std::ceil(tc->distance))));
      if (*stored != now) own.emplace(std::string(battle::player_key::BattleScore), battle::text(now));
    }
  }
  if (tc->isBattleDie) {
    const std::optional<std::string> died = battle::readText(me->customProperties, battle::player_key::BattleDie);
    // Stops being sent as soon as the stored value reads "1".
    if (died && *died != "1") own.emplace(std::string(battle::player_key::BattleDie), battle::text("1"));
  }
  if (!own.empty()) service->setPlayerProperties(me->actorNumber, own);
}

// A player who came in while the master was still seating its bots saw fewer of them (or none)
// at entry: it looks for them again, now and then, until it lists as many as the room says.
//
// The master keeps the room's count in line with the bots it lists: a bot the service made only
// after its spawner stopped waiting for it (a slow link) counts too.
void RoomController::catchUpBots(const RoomState& room, bool master) {
  BotSpawner* bots = spawner();
  if (!bots) return;
  const int inRoom = battle::readInt(room.customProperties, battle::room_key::bot).value_or(0);
  if (master) {
    // While bots are still being made the count is not final, so it is written afterwards, and
    // only if it differs.
    if (!bots->spawning() && inRoom != bots->botCount())
      if (RoomsService* service = rooms())
        service->setRoomProperties({{std::string(battle::room_key::bot), battle::integer(bots->botCount())}});
    return;
  }
  // Nothing to do when enough bots are listed; otherwise the time check keeps the looks
  // kBotLookSeconds apart, however many frames pass between them.
  if (inRoom <= bots->botCount() || time().time < nextBotLook_) return;
  nextBotLook_ = time().time + kBotLookSeconds;
  bots->ListBot.clear();
  bots->waitReadBot();
}

// Compares the room's stake and distance with those of the previous check and carries changes into
// the run and the controller. Players other than the master are told; the master's own client
// takes the values silently.
void RoomController::settingsCheck(TouchControl& tc) {
  const RoomsService* service = rooms();
  const RoomState* room = service ? service->currentRoom() : nullptr;
  if (!room) return;
  const std::optional<int> bet = battle::readInt(room->customProperties, battle::room_key::bet);
  const std::optional<int> fin = battle::readInt(room->customProperties, battle::room_key::fin);
  if (!bet || !fin) return;  // a room without settings is raced on the defaults taken at entry
  const bool master = service->isMasterClient();
  catchUpBots(*room, master);
  // Set before the notice, which uses it for the coin check and as the new stake.
  tc.BattleBet = *bet;
  // The flag limits a change to one notice. If stake and distance change together, the stake's
  // notice sets it and the distance check below stays quiet; the next frame, with the stake
  // unchanged, clears it.
  if (seenSettings_ && tc.BattleBet != lastBet && !chRoomShow && !master)
    settingsChangeNotice(tc);
  else
    chRoomShow = false;
  lastBet = tc.BattleBet;

  tc.finnishKM = static_cast<float>(*fin);
  if (seenSettings_ && *fin != lastFin && !chRoomShow2) {
    if (!master && !chRoomShow) settingsChangeNotice(tc);
    // Done on the master's client as well, since the finish moves for everyone.
    placeFinishMarkers(tc.finnishKM);
    // Needed even after a notice: one raised for the stake above ran before the new distance was
    // stored and copied the old one.
    finnishKM = *fin;
  } else {
    chRoomShow2 = false;
  }
  lastFin = static_cast<int>(std::lround(tc.finnishKM));
  // From the next check on, a difference counts as a change.
  seenSettings_ = true;
  if (GameObject* panel = roomSettingChanged.get())
    widgets::setText(panel->find("Text"), battle::settingsNotice(lastFin, lastBet));
}

// Sends the player back to the lobby with the stake returned, because it was placed under the old
// terms; to race on the new ones the player must ready again.
void RoomController::settingsChangeNotice(TouchControl& tc) {
  chRoomShow = true;
  showPanel(roomSettingChanged);
  tc.setPhase(RunPhase::BattleLobby);
  if (coins() < tc.BattleBet) DisconnectPlayer();
  RoomsService* service = rooms();
  const RoomPlayer* me = service ? service->localPlayer() : nullptr;
  const bool ready = me && battle::holds(me->customProperties, battle::player_key::Ready, "1");
  // A stake can be held before the "1" has come back, so either sign leads to the refund. It
  // doesn't depend on a local player being there; only the "0" needs one.
  if (ready || ledger().holdsStake()) {
    tc.setBool("ready", false);
    if (me)
      service->setPlayerProperties(me->actorNumber, {{std::string(battle::player_key::Ready), battle::text("0")}});
    const int back = ledger().refund(profile());
    showTextMessage(battle::banner::betReturned(back), kBannerSeconds);
    saveToCloud();
  }
  // Forgets the old "1", or the "0" just sent would look like a withdrawal after the next press.
  sawOwnReady_ = false;
  // The next BattleReady charges this amount, and the prize is reckoned from it.
  roomBet = tc.BattleBet;
  finnishKM = static_cast<int>(std::lround(tc.finnishKM));
}

// Only closes the panel; the new settings already apply, whether or not it is pressed.
void RoomController::OkChange() { widgets::show(roomSettingChanged, false); }

}  // namespace tb
