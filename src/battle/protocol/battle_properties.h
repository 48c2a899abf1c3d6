#pragma once
// Reading and writing the battle's room and player properties. Writers store numbers either as
// integers or as their decimal text, so every reader turns the value into text and parses it;
// a value that is absent or not a number reads as nothing, never as a made-up number.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/rooms_service.h"

namespace tb::battle {

// The value as text: strings as they are, integers in decimal, whole doubles without a point.
std::optional<std::string> readText(const Properties& props, std::string_view key);
// A decimal integer (either form); nothing when absent, malformed or out of range.
std::optional<int> readInt(const Properties& props, std::string_view key);
// A float in its default text form ("DieLoc").
std::optional<float> readFloat(const Properties& props, std::string_view key);
// Whether the key holds exactly this text.
bool holds(const Properties& props, std::string_view key, std::string_view text);

// The default text form of a float: the shortest that reads back the same ("12.5", "-25", "0").
std::string floatText(float value);

inline PropertyValue text(std::string value) { return PropertyValue(std::move(value)); }
inline PropertyValue text(int value) { return PropertyValue(std::to_string(value)); }
inline PropertyValue integer(int value) { return PropertyValue(std::int64_t{value}); }
inline PropertyValue removed() { return PropertyValue(std::monostate{}); }

// The key rules of every battle room: the bomb and ready keys may be written onto other players,
// the race settings only by the master.
void addBattleKeys(RoomOptions& options);

// The options of a battle room: open, visible unless private, with its race settings shown in
// the lobby; the bomb and ready keys may be written onto other players, the race settings only
// by the master.
RoomOptions battleRoomOptions(int maxPlayers, bool isPrivate, const std::string& bet, const std::string& fin);
// The fallback room a failed join lands in: 20 seats, visible, open, no race settings; the same
// shared and master keys, so a race there follows the same rules.
RoomOptions fallbackRoomOptions();

}  // namespace tb::battle
