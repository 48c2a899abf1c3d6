#pragma once
// Every value of the battle's scene data that the game leaves open, chosen once.
#include "platform/core/math.h"

namespace tb::scenes::run {

// Networked templates of the player's avatar and of a bot: any names every client shares.
inline constexpr const char* kAvatarTemplate = "PlayerAvatar";
inline constexpr const char* kBotTemplate = "BotRunner";

// A bot stands still until its start sequence gives it a speed.
inline constexpr float kBotTemplateSpeed = 0.0f;

// Which pick-up gives which item: the bomb flies forward, the bomb left behind lies as traps,
// the turbo and shield are what they say. The coin bag gives no item of its own (use code 4:
// only the two seconds in which the bear cannot fall).
struct PickupKind {
  const char* name;
  const char* bubble;
  int use;
  const char* icon;
  float r, g, b;
};
inline constexpr PickupKind kPickups[] = {
    {"ForwardBomb", "Bomb!", 0, "bomb", 0.15f, 0.15f, 0.18f}, {"BehindBomb", "Trap!", 1, "trap", 0.55f, 0.35f, 0.15f},
    {"Turbo", "Turbo!", 2, "turbo", 1.0f, 0.45f, 0.1f},       {"Shield", "Shield!", 3, "shield", 0.35f, 0.75f, 1.0f},
    {"BonusCoin", "Lucky!", 4, "coin", 1.0f, 0.85f, 0.2f},
};

// A pick-up is a floating ball wide enough for a bear in its lane to touch, not the next lane's.
inline constexpr float kPickupSize = 1.2f;
// The trap sits 2.7 m up (where it is laid) and reaches down to the ground.
inline constexpr float kTrapDepth = 2.7f;

// The battle HUD: the energy bar under the speed bar, the track bar up the right edge.
inline constexpr float kEnergyBarWidth = 300.0f;
inline constexpr float kTrackBarHeight = 551.9f;
// Where the track bar stands, from the top right corner; the ghost race's bar takes the same
// place (a battle's and a ghost's never show together).
inline constexpr Vec2 kTrackBarAt{-40.0f, -700.0f};
inline constexpr float kTrackBarWidth = 14.0f;
inline constexpr Vec4 kTrackBarColour{1.0f, 1.0f, 1.0f, 0.35f};

// The battle panel's room settings: race length in hundreds of metres (500 m to 5 km), seats
// (2 to 8, bots included) and the bet in hundreds of coins (0 to 1000); whole steps only, since
// the room reads the three values as whole numbers.
inline constexpr float kSettingsDistanceMin = 5.0f, kSettingsDistanceMax = 50.0f;
inline constexpr float kSettingsSeatsMin = 2.0f, kSettingsSeatsMax = 8.0f;
inline constexpr float kSettingsBetMin = 0.0f, kSettingsBetMax = 10.0f;

// The revive bar's fill at 15 (getting up), in reference pixels.
inline constexpr float kReviveBarWidth = 420.0f;

// ---- The lobby and the room ---------------------------------------------------------------

// Lanes: the first five lie on the track, 1.5 m apart, so a bear (1.2 m wide) touches only its
// own lane's pick-ups; the others (a room holds up to 20) alternate outwards beside them.
inline constexpr int kLaneCount = 20;
inline constexpr float kLaneSpacing = 1.5f;
inline constexpr float laneX(int lane) {
  if (lane < 5) return kLaneSpacing * static_cast<float>(lane - 2);
  const int step = (lane - 5) / 2 + 3;
  return (lane % 2 == 1 ? 1.0f : -1.0f) * kLaneSpacing * static_cast<float>(step);
}

// Create panel sliders, in whole steps: the distance slider counts hundreds of metres (5 to
// 50: 500 m to 5 km), the bet slider hundreds of coins (0 to 50), seats 2 to 20 (one lane
// each), bots 0 to 4 (a room of the default 5 seats still keeps a seat free).
struct SliderRange {
  float min, max;
};
inline constexpr SliderRange kDistanceSlider{5.0f, 50.0f};
inline constexpr SliderRange kUserSlider{2.0f, 20.0f};
inline constexpr SliderRange kBetSlider{0.0f, 50.0f};
inline constexpr SliderRange kBotSlider{0.0f, 4.0f};

// The room list and the player list: row heights on the reference canvas.
inline constexpr float kRoomRowHeight = 120.0f;
inline constexpr float kPlayerRowHeight = 56.0f;
// The player list's centre and size on the screen-wide holder the run controller moves and
// scales. At 1.1 (lobby and race) its rows start just under the list's caption (accountStatus,
// under the prize card) and 20 units in from the left edge, over the far track and clear of the
// bear and the ready button; at 1.3 moved to (110, -554) (the results) they sit centred under
// the result's buttons.
inline constexpr Vec2 kPlayerListSize{440.0f, 300.0f};
inline constexpr Vec2 kPlayerListAt{271.0f, -548.0f};

// Where every avatar is made: on the start line, in the middle of the track.
inline constexpr float kSpawnZ = -25.0f;

}  // namespace tb::scenes::run
