#pragma once
// The names every client of a battle shares: room names, room and player keys, networked
// templates, scene anchors and the banner texts. Clients agree only through these, so each is
// written once, here.
#include <string>
#include <string_view>

namespace tb::battle {

// Connection identity.
inline constexpr std::string_view kGameVersion = "1.0";
inline constexpr std::string_view kNoName = "NoName";  // the nickname of a player without a name

// Room names.
inline constexpr std::string_view kRoomSuffix = "'s rooms";
inline constexpr std::string_view kRoomSuffix2 = "'s rooms 2";
inline constexpr std::string_view kFallbackPrefix = "tottleglobal_";
inline constexpr std::string_view kHiddenRoomMark = "tottleglobal";  // rooms no listing shows
inline constexpr int kFallbackRoomSize = 20;
inline constexpr int kPrivateCodeLength = 6;

// Room properties: written by the master only (the server refuses anyone else).
namespace room_key {
inline constexpr std::string_view bet = "bet";  // stake per player, coins
inline constexpr std::string_view fin = "fin";  // race distance, metres
inline constexpr std::string_view bot = "bot";  // bots in the room
}  // namespace room_key

// Player properties (strings).
namespace player_key {
inline constexpr std::string_view Ready = "Ready";              // "0" / "1"
inline constexpr std::string_view msg = "msg";                  // banner text, "" when none
inline constexpr std::string_view BattleScore = "BattleScore";  // metres run in this race
inline constexpr std::string_view BattleDie = "BattleDie";      // "0" alive, "1" fallen
inline constexpr std::string_view Score = "Score";              // best distance, shown outside a race
inline constexpr std::string_view DieLoc = "DieLoc";            // z of the last fall
inline constexpr std::string_view useBoom = "useBoom";          // bomb handshake: target id at launch
inline constexpr std::string_view waitBoom = "waitBoom";        // bomb handshake: target id at arrival
}  // namespace player_key

// Networked templates and what they carry.
namespace net_template {
inline constexpr std::string_view Shield = "Shield";
inline constexpr std::string_view ForwardBomb = "ForwardBomb";
inline constexpr std::string_view BehindBomb = "BehindBomb";
inline constexpr std::string_view Turbo = "Turbo";
inline constexpr std::string_view BonusCoin = "BonusCoin";
inline constexpr std::string_view Boom = "Boom";
inline constexpr std::string_view Trap = "Trap";
}  // namespace net_template

// Tags and names of the battle scene.
inline constexpr std::string_view kRemoteTag = "Remote";
inline constexpr std::string_view kBotTag = "Bot";
inline constexpr std::string_view kItemTag = "Item";
inline constexpr std::string_view kItemButtonTag = "itembutton";
inline constexpr std::string_view kNetworkManager = "_NetworkManager";
inline constexpr std::string_view kLanePrefix = "Slot";
inline constexpr std::string_view kTombstonePrefix = "Kuburan_";
inline constexpr float kStartLine = -25.0f;  // every bear starts its race here

inline std::string laneMarkerName(int lane) { return std::string(kLanePrefix) + std::to_string(lane); }
inline std::string tombstoneName(int actorNumber) {
  return std::string(kTombstonePrefix) + std::to_string(actorNumber);
}

// Banner texts, relayed through "msg".
namespace banner {
inline constexpr std::string_view createdRoom = "created room";
inline constexpr std::string_view battleRestarted = "Battle restarted";
inline std::string joined(std::string_view nick) { return "Player " + std::string(nick) + " has joined the game"; }
inline std::string left(std::string_view nick) { return "Player " + std::string(nick) + " has left the game"; }
inline std::string otherLeave(int coins) { return "Other leave, Collect " + std::to_string(coins); }
inline std::string newMaster(std::string_view nick) { return std::string(nick) + " is Room master now."; }
inline std::string kicked(std::string_view nick) { return "Player " + std::string(nick) + " kicked from room"; }
inline std::string placeBet(int coins) { return "Place a bet " + std::to_string(coins); }
inline std::string betReturned(int coins) { return "Bet returned " + std::to_string(coins); }
inline std::string useBoom(std::string_view nick) { return std::string(nick) + " USE BOOM"; }
}  // namespace banner

}  // namespace tb::battle
