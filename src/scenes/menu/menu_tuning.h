#pragma once
// Every value of the main menu that the game leaves to its scene data, chosen once.
#include "platform/core/math.h"

namespace tb::scenes::menu {

// The diorama: the bear sits at the origin facing the camera, which looks down at it a little
// from in front, close enough that the bear fills the middle third of a portrait screen and
// the trees behind frame it in landscape.
inline const Vec3 kCameraAt{0.0f, 2.3f, 10.5f};
inline const Vec3 kCameraLooksAt{0.0f, 0.55f, 0.0f};
inline constexpr float kFieldOfView = 38.0f;
inline const Vec4 kSky{0.62f, 0.84f, 0.96f, 1.0f};
// The bear faces the camera (it faces +z; the camera stands on +z).
inline constexpr float kBearTurn = 0.0f;
// The name over the bear, brought down to the sitting bear's head so the space under the top
// bar stays free for the update notice.
inline constexpr float kSittingNameHeight = 2.2f;
// How far the name stays over the top of the head when the bear stands up to jump (about what
// it is over the sitting bear's head), so the head never covers it.
inline constexpr float kNameOverHead = 0.3f;
// The small glade it sits in: a round meadow with a few trees, rocks and flowers around.
inline constexpr float kGladeRadius = 7.0f;

// The interface, on the 720x1280 reference: a top bar 140 units high with the reward buttons in
// a row under it, the play button with the round buttons below it in the bottom 420 units, so
// the bear in between stays clear.
inline constexpr float kTopBarY = -72.0f;
inline const Vec2 kNamePlate{340.0f, 96.0f};
inline const Vec2 kPlayButton{440.0f, 150.0f};
inline constexpr float kPlayY = 330.0f;  // from the bottom edge
inline constexpr float kRoundButton = 104.0f;
inline constexpr float kRoundRowY = 150.0f;  // from the bottom edge
inline constexpr float kRoundGap = 132.0f;
// A one-letter caption ("?") fills its round button.
inline constexpr int kSingleMarkFont = 60;
// The help and tutorial buttons: a column at the left edge under the name plate, clear of the
// skin arrow below it.
inline constexpr float kLearnX = 72.0f;
inline constexpr float kHelpY = -210.0f;  // from the top edge
inline const Vec4 kPlayColour{0.36f, 0.78f, 0.36f, 1.0f};
inline const Vec4 kPlateColour{1.0f, 1.0f, 1.0f, 0.88f};

// Skins change with a small jump: the arrows sit beside the bear.
inline constexpr float kSkinArrowX = 80.0f;
inline constexpr float kSkinArrowY = 40.0f;  // above the middle, level with the bear's chest
inline constexpr float kRewardsY = -330.0f;  // the reward column's centre, from the top edge
inline constexpr float kRewardsScale = 0.8f;
// The version text keeps to the bottom-left corner, clear of the bottom banner.
inline constexpr float kVersionX = 65.0f;
inline constexpr float kVersionWidth = 110.0f;
inline constexpr float kHintWidth = 590.0f;
inline constexpr float kHintY = 450.0f;  // the sign-in hint, from the bottom edge

}  // namespace tb::scenes::menu
