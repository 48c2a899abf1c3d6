#pragma once
// The reward placements the scenes are built with: the ads objects that live across scenes,
// the revive offer, the daily bonus panel, and the menus' free-coins, bonus-chest and
// more-coins buttons.
#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class TouchControl;
class World;
}  // namespace tb

namespace tb::scenes::rewards {

// The objects that live across scene changes: "AdsScripts" (the ad placements) and
// "MoreCoinTimer". Every scene that shows ads builds them; the first ones stay.
void buildAdsObjects(World& world);
// The revive offer the run controller copies onto the end-of-run panel.
Ref<GameObject> reviveOfferTemplate(World& world);
// The daily bonus panel of the run scene, over the upper part of the screen.
GameObject& buildDailyBonus(World& world, GameObject& canvas, TouchControl& control);

}  // namespace tb::scenes::rewards
