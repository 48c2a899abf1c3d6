#pragma once
// Every value of the reward placements that the game leaves to its scene data, chosen once.
#include <vector>

#include "platform/core/math.h"

namespace tb::scenes::rewards {

// The bonus chest's payout: the curve maps a draw of 0 to 99 to a multiplier of 100 coins,
// rounded half to even. Over the hundred draws it pays 100 coins 25 times, 200 coins 38 times,
// 300 coins 16 times, 400 coins 8 times, 500 coins 5 times, 600 to 900 coins 7 times and 1000
// coins once: mostly a little, now and then a lot, 267 coins on average for 300 s.
inline const std::vector<Vec2> kChestCurve{{0.0f, 1.0f},  {50.0f, 2.0f}, {75.0f, 3.0f},
                                           {90.0f, 5.0f}, {97.0f, 8.0f}, {99.0f, 10.0f}};

// The chest's pictures while closed and once open.
inline constexpr const char* kChestClosedSprite = "chest";
inline constexpr const char* kChestOpenSprite = "star";

// How much the chest's glows and its claim button grow on each beat: the glows breathe
// gently, the open chest's button beats enough to be seen from the corner of an eye.
inline constexpr float kGlowBeat = 0.12f;
inline constexpr float kClaimBeat = 0.08f;

// Seconds of the bear being down that the revive offer stays on the end-of-run panel: long
// enough to read and reach, short enough that the end of a run does not drag.
inline constexpr float kReviveOfferSeconds = 3.0f;

}  // namespace tb::scenes::rewards
