// The player list: one row per bot and per player, their ready state or score each frame, the
// kick control on the master's client, the row of a player beyond the first five, the
// tombstones where players fell, and outside a race the online ranks.
#include <cmath>
#include <map>

#include "battle/bots/bot_control.h"
#include "battle/bots/bot_spawner.h"
#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/race_rules.h"
#include "battle/room/room_controller.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/run_session.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

const Colour kReadyColour{1.0f, 1.0f, 1.0f, 1.0f};
const Colour kNotReadyColour{1.0f, 0.25f, 0.2f, 1.0f};

// Tombstones stand beside the track and sink out of sight away from the local bear.
constexpr float kTombstoneX = -1.1f;
// Measured in a straight line from the bear; a stone exactly this far away still stands.
constexpr float kTombstoneSight = 25.0f;
constexpr float kTombstoneHidden = -20.0f;
// Used both as the size of the leaderboard request and as the cap on the rows made from its
// answer.
constexpr std::size_t kRankRows = 10;

// Does nothing for a missing row or a row without a "ready" child. The colour outlives later text
// changes, so a score written over "Not ready" stays red.
void setReady(GameObject* row, const std::string& text, const Colour& colour) {
  GameObject* ready = row ? row->find("ready") : nullptr;
  if (!ready) return;
  widgets::setText(ready, text);
  if (Text* t = ready->getComponent<Text>()) t->color = colour;
}

// Null while the panel is unset or lacks this path; the callers check for it.
GameObject* listContainer(const Ref<GameObject>& panel) {
  return panel ? panel->find("PlayerList/Viewport/Content") : nullptr;
}

}  // namespace

// Skips rows that are destroyed but still among the children, as they can be after a rebuild, so
// the count matches the numbers updateRows gives out.
int RoomController::rowCount() const {
  int n = 0;
  if (const GameObject* content = listContainer(panelInMultiGame))
    for (const auto& row : content->children()) n += !row->isDestroyed();
  return n;
}

// The object's name is the key of the row: updateRows uses it to find the bot or player, and
// LoadUsersAndDisplay to avoid listing a name twice. The shown text may change later, the object's
// name must not. The number is a first value that updateRows overwrites by position. Returns null
// without a list or a template.
GameObject* RoomController::addRow(const std::string& name, int number) {
  GameObject* content = listContainer(panelInMultiGame);
  if (!content || !PlayerRowTemplate) return nullptr;
  GameObject& row = world().instantiate(*PlayerRowTemplate, content);
  row.setName(name);
  row.setActive(true);
  widgets::setText(row.find("TextName"), name);
  widgets::setText(row.find("TextNum"), std::to_string(number));
  widgets::setText(row.find("TextDist"), "");
  widgets::setText(row.find("ready"), "");
  // Both marks start hidden; rebuildPlayerList shows them for the players they apply to.
  widgets::show(row.find("kick"), false);
  widgets::show(row.find("server"), false);
  return &row;
}

// Throws all rows away and makes them again, bots first and then players, with one running number:
// after two bots the first player is number 3. Outside a room just the bots are listed. What
// changes from frame to frame is left to updateRows.
void RoomController::rebuildPlayerList() {
  TouchControl* tc = run();
  RoomsService* service = rooms();
  const bool master = service && service->isMasterClient();
  if (tc) tc->isBattleMaster = master;
  if (GameObject* content = listContainer(panelInMultiGame))
    for (const auto& row : content->children()) world().destroy(*row);

  int number = 0;
  const BotSpawner* bots = spawner();
  const std::vector<BotControl*> botList = bots ? bots->bots() : std::vector<BotControl*>{};
  for (BotControl* bot : botList) addRow(bot->BotName.empty() ? bot->gameObject().name() : bot->BotName, ++number);
  int players = 0;
  if (service && service->inRoom()) {
    for (const RoomPlayer& p : service->playerList()) {
      // Counted before the row is made, so BattlePlayerCount stays right even where no row can be
      // built.
      ++players;
      GameObject* row = addRow(p.nickName, ++number);
      if (!row) continue;
      widgets::show(row->find("server"), p.isMasterClient);
      GameObject* kick = row->find("kick");
      // The master can remove others but gets no kick control on its own row.
      const bool offerKick = master && !p.isLocal;
      widgets::show(kick, offerKick);
      if (Button* b = kick ? kick->getComponent<Button>() : nullptr; b && offerKick) {
        // Copied for the listener, which runs at a later press, when the player list may have
        // changed.
        const std::string nick = p.nickName;
        b->onClick.addListener(boundTo(*this, [nick](RoomController& c) { c.kickPlayer(nick); }));
      }
    }
  }
  if (tc) tc->BattlePlayerCount = static_cast<int>(botList.size()) + players;
  // The ranks arrive later through callbacks and are added below the rows made here.
  if (!batleMode) LoadUsersAndDisplay();
}

// Goes through the existing rows and matches each by object name to a bot or a player; it adds and
// removes none. Needs a rooms service and a list, otherwise the rows and the extra row stay as
// they were.
void RoomController::updateRows(TouchControl& tc) {
  RoomsService* service = rooms();
  GameObject* content = listContainer(panelInMultiGame);
  if (!service || !content) return;
  const bool master = service->isMasterClient();
  const bool racing = tc.isBattleStart();
  const Profile p = profile();

  // Bots are looked up before players, so a row whose name fits both is treated as a bot. With
  // equal names the first entry is kept.
  std::map<std::string, const BotControl*, std::less<>> botsByName;
  if (const BotSpawner* bots = spawner())
    for (const BotControl* bot : bots->bots()) botsByName.emplace(bot->BotName, bot);
  std::map<std::string, const RoomPlayer*, std::less<>> playersByName;
  for (const RoomPlayer& player : service->playerList()) {
    playersByName.emplace(player.nickName, &player);
    // Done for each player in the room, whether or not the player has a row.
    updateTombstone(player, tc);
  }

  bool localBeyondTop = false;
  int counter = 0;
  for (const auto& shared : content->children()) {
    GameObject* row = shared.get();
    // Passing over these before counting keeps the numbers free of gaps.
    if (row->isDestroyed()) continue;
    ++counter;
    // Rows past the limit are hidden, not removed, so they keep their number and the local
    // player's place is still known.
    row->setActive(counter <= battle::kShownRows);
    widgets::setText(row->find("TextNum"), std::to_string(counter));
    if (racing) widgets::show(row->find("kick"), false);
    if (auto bot = botsByName.find(row->name()); bot != botsByName.end()) {
      const bool ready = bot->second->ready == 1.0f;
      setReady(row, ready ? "Ready" : "Not ready", ready ? kReadyColour : kNotReadyColour);
      // In a race the score takes the place of the ready text, in the colour just set.
      if (racing) widgets::setText(row->find("ready"), std::to_string(bot->second->score));
      continue;
    }
    auto found = playersByName.find(row->name());
    // Rows that belong to nobody in the room, such as leaderboard entries, get a number and keep
    // their other texts.
    if (found == playersByName.end()) continue;
    const RoomPlayer& player = *found->second;
    if (batleMode) {
      // In a battle this column shows the player's actor number; outside one it holds a score.
      widgets::setText(row->find("TextDist"), std::to_string(player.actorNumber));
      if (const std::optional<std::string> ready =
              battle::readText(player.customProperties, battle::player_key::Ready)) {
        // Whatever is not exactly "1" counts as not ready. A player without the key keeps the
        // row's present text and kick control.
        if (*ready != "1") {
          setReady(row, "Not ready", kNotReadyColour);
          if (master && !player.isLocal && !racing) widgets::show(row->find("kick"), true);
        } else if (!racing) {
          setReady(row, "Ready", kReadyColour);
          // A player who has readied, and so may have a stake placed, is no longer offered for
          // kicking.
          if (master) widgets::show(row->find("kick"), false);
        }
      }
    } else {
      widgets::setText(row->find("ready"), "");
    }
    if (racing) {
      // The two modes publish their score under different keys. A missing score empties the text,
      // which also replaces a "Not ready" set above.
      const std::string_view key = batleMode ? battle::player_key::BattleScore : battle::player_key::Score;
      widgets::setText(row->find("ready"), battle::readText(player.customProperties, key).value_or(""));
    }
    if (player.isLocal) {
      if (!batleMode) {
        // Changes the visible text alone; the row's object name remains the nickname, so the next
        // frame still finds it.
        widgets::setText(row->find("TextName"), "you");
        widgets::setText(row->find("TextDist"), std::to_string(p.userInt(suffix::multiScore)));
      }
      // This row was hidden above, so its contents are copied to the separate row. Seventh in the
      // list, the player sees 7 there.
      if (counter > battle::kShownRows) {
        localBeyondTop = true;
        if (GameObject* own = notTopFive.get()) {
          widgets::setText(own->find("TextNum"), std::to_string(counter));
          widgets::setText(own->find("TextName"), "you");
          // Read back from the hidden row after that row was filled, so it carries whichever value
          // the mode shows.
          widgets::setText(own->find("TextDist"), widgets::textOf(Ref<GameObject>(row->find("TextDist"))));
          widgets::setText(own->find("ready"), "");
        }
      }
    }
  }
  // Also hides the extra row again once the local player moves up or has no row.
  widgets::show(notTopFive, localBeyondTop);
}

// A missing or zero DieLoc means there is no fall to mark. The name built from the actor number
// ties a stone to its player: later frames find the same stone by it and don't make a second one.
void RoomController::updateTombstone(const RoomPlayer& player, TouchControl& tc) {
  const std::optional<float> dieLoc = battle::readFloat(player.customProperties, battle::player_key::DieLoc);
  if (!dieLoc || *dieLoc == 0.0f) return;
  const std::string name = battle::tombstoneName(player.actorNumber);
  GameObject* stone = world().findByName(name, false);
  if (stone && stone->transform().position().z != *dieLoc) stone->transform().setPosition({kTombstoneX, 0.0f, *dieLoc});
  // New stones are made only outside battle mode, but one that already exists is still moved
  // below.
  if (!stone && !tc.isBattleMode() && tombstone) {
    stone = &world().instantiate(*tombstone, {kTombstoneX, 0.0f, *dieLoc}, identityRotation());
    stone->setActive(true);
    widgets::setText(stone->find("Tombstone/woodenSign/UserText"), player.nickName);
    stone->setName(name);
  }
  if (!stone) return;
  const Vec3 at{kTombstoneX, 0.0f, *dieLoc};
  // Measured from where the stone stands at ground level, not from where it is now. A stone sunk
  // to -20 and 20 along the track would be about 28 away and stay hidden; from the ground it is 20
  // away and rises again.
  const bool far = glm::length(at - tc.transform().position()) > kTombstoneSight;
  stone->transform().setPosition({kTombstoneX, far ? kTombstoneHidden : 0.0f, *dieLoc});
}

// Works in two steps: the scores bring player ids, then a second request turns the ids into names.
// Both answers come back later, so each looks up afresh what it needs.
void RoomController::LoadUsersAndDisplay() {
  GameServices* services = world().service<GameServices>();
  if (!services || !services->isAuthenticated()) {
    widgets::setText(accountStatus, "Not Logged in");
    return;
  }
  services->loadScores(GameServiceIds::leaderboard_farthest_runner, LeaderboardQuery{0, static_cast<int>(kRankRows)},
                       boundTo(*this, [](RoomController& c, ServiceStatus status, const LeaderboardPage& page) {
                         if (!succeeded(status)) {
                           widgets::setText(c.accountStatus, "Not Logged in");
                           return;
                         }
                         widgets::setText(c.accountStatus, "Top Online Rank");
                         std::vector<std::string> ids;
                         for (const LeaderboardScore& s : page.scores) ids.push_back(s.playerId);
                         GameServices* again = c.world().service<GameServices>();
                         if (!again) return;
                         again->loadUsers(
                             ids, boundTo(c, [scores = page.scores](RoomController& self, ServiceStatus,
                                                                    const std::vector<UserProfile>& users) {
                               const Profile p = self.profile();
                               // May be null if the panel is gone by now; the player's own score
                               // is still saved in that case.
                               GameObject* content = listContainer(self.panelInMultiGame);
                               for (std::size_t i = 0; i < scores.size() && i < kRankRows; ++i) {
                                 const LeaderboardScore& s = scores[i];
                                 // Stands in for a name the second answer lacks. That answer's
                                 // status is not looked at, so a failed lookup leaves these names
                                 // in the list.
                                 std::string name = "**unk_" + s.playerId + "**";
                                 for (const UserProfile& u : users)
                                   if (u.id == s.playerId) name = u.userName;
                                 // The own entry is recognised by name. The saved score is what
                                 // updateRows shows in the "you" row outside a battle.
                                 if (name == self.playerName) {
                                   // Wrapped as a property so that readInt can parse it; text that
                                   // is no number gives 0.
                                   const Properties value{{"v", battle::text(s.formattedValue)}};
                                   p.setUserInt(suffix::multiScore, battle::readInt(value, "v").value_or(0));
                                   p.setUserInt(suffix::globalRank, s.rank);
                                   p.flush();
                                 }
                                 // Someone already in the list, as a player in the room or from an
                                 // earlier answer, keeps that row.
                                 bool listed = false;
                                 if (content)
                                   for (const auto& row : content->children())
                                     listed = listed || (!row->isDestroyed() && row->name() == name);
                                 if (listed) continue;
                                 if (GameObject* row = self.addRow(name, static_cast<int>(i) + 1)) {
                                   widgets::setText(row->find("TextDist"), s.formattedValue);
                                   widgets::setText(row->find("ready"), "");
                                 }
                               }
                             }));
                       }));
}

}  // namespace tb
