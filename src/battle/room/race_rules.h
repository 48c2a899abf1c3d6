#pragma once
// The rules of a battle room that every client applies by itself to the same replicated player
// properties: who won, whether everybody is ready or still on the start line, the room's name
// at creation, and what the lobby's rows show. Plain functions of the room's data, so each is
// tested on its own; the room controller applies them every frame.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/rooms_service.h"

namespace tb {
class Random;
}

namespace tb::battle {

// The first player in list order whose published score is not 0 and reaches the finish. A
// score of "0" never wins, even on a race of 0 m.
std::optional<std::string> raceWinner(const std::vector<RoomPlayer>& players, int finishMetres);

// Every player of a non-empty room has "Ready" = "1".
bool everyoneReady(const std::vector<RoomPlayer>& players);
// Every player of a non-empty room has "BattleScore" = "0": nobody has run yet.
bool everyoneAtStart(const std::vector<RoomPlayer>& players);
// How many players hold exactly this text under the key.
int countHolding(const std::vector<RoomPlayer>& players, std::string_view key, std::string_view text);

// The name of a room the player creates: "<name>'s rooms" or, for a private room, six random
// digits; when the last room list already holds that name, once: "<name>'s rooms 2" or a new
// code (not checked again).
std::string newRoomName(const std::string& playerName, bool isPrivate, const std::vector<RoomInfo>& listed,
                        Random& random);
// Six random decimal digits, leading zeros kept.
std::string privateCode(Random& random);

// Rooms a listing shows: every name but the hidden fallback rooms.
bool listedInLobby(const RoomInfo& room);

// What the lobby's row of a room says.
struct RoomRow {
  std::string name, info, users, bet, distance;
  bool joinable = false;  // the join button shows
};
RoomRow roomRow(const RoomInfo& room);

// The player list shows its first rows; later ones are hidden (the local player's own row then
// repeats below the list).
inline constexpr int kShownRows = 5;

// The text of the notice of changed race settings.
std::string settingsNotice(int distance, int bet);

// The nickname a player enters a room with: its profile name, or "NoName" without one.
std::string nickFor(const std::string& profileName);

}  // namespace tb::battle
