#pragma once
// The state streams of the battle's networked objects, field by field in the order every client
// writes and reads them. A stream that does not have this shape (too short, a field of the
// wrong kind) decodes to nothing and is ignored: a receiver keeps the last good state.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/rooms_service.h"

namespace tb::battle {

// A player's avatar, written by its owner (PlayerSync).
struct AvatarState {
  float right = 0, left = 0, breek = 0, run = 0, die = 0, supersonic = 0;
  std::int32_t score = 0;
  std::string Hat, Foot, Back;
  float dieLoc = 0;
  NetVec3 position;
  NetQuat rotation;
  std::string username;
  std::int32_t countPreventDisconected = 0;
  std::int32_t skin = 0;
  float idle = 0, tired = 0, sit = 0, ready = 0, diePos = 0, getUp = 0;
  float speed = 0;
  bool operator==(const AvatarState&) const = default;
};

// A bot, written by the master that made it (BotSync). Receivers ignore score and dieLoc.
struct BotState {
  float right = 0, left = 0, breek = 0, run = 0, die = 0, supersonic = 0;
  std::int32_t score = 0;
  float dieLoc = 0;
  NetVec3 position;
  NetQuat rotation;
  std::string username;
  std::int32_t skin = 0;
  float idle = 0, tired = 0, sit = 0, ready = 0, diePos = 0, getUp = 0;
  bool operator==(const BotState&) const = default;
};

// Bombs, traps and pick-ups.
struct PoseState {
  NetVec3 position;
  NetQuat rotation;
  bool operator==(const PoseState&) const = default;
};

StreamValues encode(const AvatarState& s);
StreamValues encode(const BotState& s);
StreamValues encode(const PoseState& s);
std::optional<AvatarState> decodeAvatar(const StreamValues& values);
std::optional<BotState> decodeBot(const StreamValues& values);
std::optional<PoseState> decodePose(const StreamValues& values);

}  // namespace tb::battle
