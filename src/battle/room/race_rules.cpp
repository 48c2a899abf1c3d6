/*
 * Derives race results, room names and lobby texts from the room data passed in, keeping no state
 * between calls. Player checks read the replicated properties through readInt and holds, so a
 * missing value counts as no match. Only the private codes depend on chance, drawn from the
 * caller's Random.
 */
#include "battle/room/race_rules.h"

#include <algorithm>

#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/random.h"

namespace tb::battle {

std::optional<std::string> raceWinner(const std::vector<RoomPlayer>& players, int finishMetres) {
  for (const RoomPlayer& p : players) {
    const std::optional<int> score = readInt(p.customProperties, player_key::BattleScore);
    // With a finish of 500, scores of 480, 510 and 530 make the second player the winner: list
    // order decides, not the higher score. An absent or malformed score is skipped.
    if (score && *score != 0 && *score >= finishMetres) return p.nickName;
  }
  return std::nullopt;
}

int countHolding(const std::vector<RoomPlayer>& players, std::string_view key, std::string_view text) {
  return static_cast<int>(std::count_if(players.begin(), players.end(),
                                        [&](const RoomPlayer& p) { return holds(p.customProperties, key, text); }));
}

bool everyoneReady(const std::vector<RoomPlayer>& players) {
  // The empty test is needed because 0 matches would equal 0 players and an empty room would count
  // as ready.
  return !players.empty() && countHolding(players, player_key::Ready, "1") == static_cast<int>(players.size());
}

bool everyoneAtStart(const std::vector<RoomPlayer>& players) {
  return !players.empty() && countHolding(players, player_key::BattleScore, "0") == static_cast<int>(players.size());
}

std::string privateCode(Random& random) {
  std::string code;
  // The upper bound is left out, so each draw is 0 to 9 and is added to '0' to make its character.
  for (int i = 0; i < kPrivateCodeLength; ++i) code += static_cast<char>('0' + random.range(0, 10));
  return code;
}

std::string newRoomName(const std::string& playerName, bool isPrivate, const std::vector<RoomInfo>& listed,
                        Random& random) {
  std::string name = isPrivate ? privateCode(random) : playerName + std::string(kRoomSuffix);
  const bool taken = std::any_of(listed.begin(), listed.end(), [&](const RoomInfo& r) { return r.name == name; });
  if (taken) name = isPrivate ? privateCode(random) : playerName + std::string(kRoomSuffix2);
  return name;
}

// Searches the whole name, not just its start; names built on the fallback prefix contain the mark
// and so stay hidden.
bool listedInLobby(const RoomInfo& room) { return room.name.find(kHiddenRoomMark) == std::string::npos; }

RoomRow roomRow(const RoomInfo& room) {
  RoomRow row;
  row.name = room.name;
  row.info = room.isOpen ? "looking for Player" : "Running";
  row.users = std::to_string(room.playerCount) + " / " + std::to_string(room.maxPlayers);
  // A room without a stake shows an empty bet instead of a made-up 0.
  row.bet = readText(room.customProperties, room_key::bet).value_or("");
  row.distance = readText(room.customProperties, room_key::fin).value_or("") + "m";
  row.joinable = room.isOpen;
  return row;
}

std::string settingsNotice(int distance, int bet) {
  return "Distance " + std::to_string(distance) + "m\nBet " + std::to_string(bet);
}

std::string nickFor(const std::string& profileName) { return profileName.empty() ? std::string(kNoName) : profileName; }

}  // namespace tb::battle
