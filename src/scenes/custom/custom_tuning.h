#pragma once
// Every value of the customisation scene that the game leaves to its scene data, chosen once.
// The interface is laid out on the 720x1280 reference: a 140-unit top bar, the bear's stage
// between the slot column (left) and the reward column (right), the list of the selected kind
// in the lower half, and the mode buttons over the bottom banner.
#include <vector>

#include "platform/core/math.h"
#include "shop/type_item.h"

namespace tb::scenes::custom {

// The bear stands on its pedestal in the upper half of a portrait screen, small enough that
// the slot and reward columns either side leave it clear.
inline const Vec3 kCameraAt{0.0f, 1.6f, 14.0f};
inline const Vec3 kCameraLooksAt{0.0f, -1.0f, 0.0f};
inline constexpr float kFieldOfView = 38.0f;
inline const Vec4 kSky{0.72f, 0.85f, 0.97f, 1.0f};

// Hats and bags try on at a tap and wait in the cart; cloths, shoes and consumables open the
// detail panel, since a cloth or shoes would take a tried-on bag or nothing off unseen and a
// consumable is not worn.
inline const std::vector<TypeItem> kTryFirstKinds{TypeItem::Hat, TypeItem::Bag};

inline constexpr float kTopBarY = -72.0f;

// The slots: a column on the left edge, hat, cloth, bag, shoes from the top.
inline constexpr float kSlotSize = 100.0f;
inline constexpr float kSlotX = 78.0f;
inline constexpr float kSlotTopY = -210.0f;
inline constexpr float kSlotGap = 114.0f;

// The rewards: a column on the right edge under the coins.
inline constexpr float kRewardsX = -86.0f;
inline constexpr float kRewardsY = -300.0f;
inline constexpr float kRewardsScale = 0.7f;

// The skins: arrows beside the bear, its name under it, the lock over it.
inline constexpr float kSkinArrowX = 160.0f;  // from the centre
inline constexpr float kSkinArrowY = -390.0f;
inline constexpr float kBearNameY = -570.0f;
inline constexpr float kLockY = -385.0f;

// The list: two rows of three entries per page under a header with the slot's name.
inline const Vec2 kCell{210.0f, 170.0f};
inline const Vec2 kListPanel{680.0f, 460.0f};
inline constexpr float kListY = 438.0f;  // centre of the list panel, from the bottom edge

// The mode buttons along the bottom edge, above the ad banner (76 units high).
inline constexpr float kModeY = 141.0f;  // from the bottom edge
inline const Vec2 kRunButton{260.0f, 110.0f};
inline const Vec2 kSideModeButton{200.0f, 96.0f};
inline constexpr float kSideModeX = 235.0f;  // from the centre

inline const Vec4 kRunColour{0.36f, 0.78f, 0.36f, 1.0f};
inline const Vec4 kBattleColour{0.93f, 0.42f, 0.32f, 1.0f};
inline const Vec4 kTrainingColour{0.35f, 0.62f, 0.95f, 1.0f};
inline const Vec4 kListColour{0.13f, 0.16f, 0.24f, 0.92f};

}  // namespace tb::scenes::custom
