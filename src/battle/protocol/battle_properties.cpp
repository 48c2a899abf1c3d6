/*
 * Turns loosely typed room and player properties into checked values, and builds the options for
 * new rooms. The number readers and holds go through readText first, so an integer and its decimal
 * text give the same result. An empty optional stands both for a missing key and for a value that
 * does not parse, so callers cannot tell the two apart. Both option builders end in addBattleKeys.
 */
#include "battle/protocol/battle_properties.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "battle/protocol/battle_protocol.h"

namespace tb::battle {

namespace {

const PropertyValue* find(const Properties& props, std::string_view key) {
  auto it = props.find(key);
  return it == props.end() ? nullptr : &it->second;
}

}  // namespace

void addBattleKeys(RoomOptions& o) {
  o.sharedPlayerKeys = {std::string(player_key::Ready), std::string(player_key::msg), std::string(player_key::useBoom),
                        std::string(player_key::waitBoom)};
  o.masterRoomKeys = {std::string(room_key::bet), std::string(room_key::fin), std::string(room_key::bot)};
}

std::optional<std::string> readText(const Properties& props, std::string_view key) {
  const PropertyValue* v = find(props, key);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(v)) {
    // Below 1e15 a whole double is exact and fits the 64-bit cast. So 12.0 becomes "12", which
    // readInt accepts, while 12.5 goes on to floatText and readInt refuses it.
    if (std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 1e15)
      return std::to_string(static_cast<std::int64_t>(*d));
    return floatText(static_cast<float>(*d));
  }
  return std::nullopt;  // null or bool: not a value any writer of ours stores
}

std::optional<int> readInt(const Properties& props, std::string_view key) {
  const std::optional<std::string> t = readText(props, key);
  if (!t || t->empty()) return std::nullopt;
  const char* first = t->data();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, error] = std::from_chars(first, t->data() + t->size(), value);
  // Parsing must use up the whole text: "12m" and "12.5" stop early and read as nothing, not as
  // 12.
  if (error != std::errc() || end != t->data() + t->size()) return std::nullopt;
  return value;
}

std::optional<float> readFloat(const Properties& props, std::string_view key) {
  const std::optional<std::string> t = readText(props, key);
  if (!t || t->empty()) return std::nullopt;
  float value = 0.0f;
  auto [end, error] = std::from_chars(t->data(), t->data() + t->size(), value);
  // from_chars also accepts "inf" and "nan", hence the extra finite check.
  if (error != std::errc() || end != t->data() + t->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Compares text, not numbers: a stored integer 1 matches "1" but not "01".
bool holds(const Properties& props, std::string_view key, std::string_view text) {
  const std::optional<std::string> t = readText(props, key);
  return t && *t == text;
}

std::string floatText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  std::string s(buffer, end);
  // Negative zero prints as "-0"; folding it gives both zeros the same text.
  if (s == "-0") s = "0";
  return s;
}

RoomOptions battleRoomOptions(int maxPlayers, bool isPrivate, const std::string& bet, const std::string& fin) {
  RoomOptions o;
  o.isOpen = true;
  o.isVisible = !isPrivate;
  o.maxPlayers = maxPlayers;
  o.customProperties = {{std::string(room_key::bet), text(bet)},
                        {std::string(room_key::fin), text(fin)},
                        {std::string(room_key::bot), integer(0)}};
  o.lobbyProperties = {std::string(room_key::bet), std::string(room_key::fin), std::string(room_key::bot)};
  addBattleKeys(o);
  return o;
}

RoomOptions fallbackRoomOptions() {
  RoomOptions o;
  o.isOpen = true;
  o.isVisible = true;
  o.maxPlayers = kFallbackRoomSize;
  addBattleKeys(o);
  return o;
}

}  // namespace tb::battle
