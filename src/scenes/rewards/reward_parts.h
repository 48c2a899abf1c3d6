#pragma once
// The reward placements the scenes are built with: the ads objects that live across scenes,
// the revive offer, the daily bonus panel, and the menus' free-coins, bonus-chest and
// more-coins buttons.
#include <functional>

#include "platform/core/math.h"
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

// The ads' side of the scenes' buttons, for their click listeners: a button back to the menus
// paces the interstitial (AdsScripts.MainMenu), an exit button asks for one before the game
// quits (AdsScripts.ExitGame).
std::function<void()> adsOnMainMenu(World& world);
std::function<void()> adsOnExit(World& world);
// The reward panel ("ButtonX2", "Button Close", "Text Info", "Text Info2"): the chest's payout
// and the customisation tour's welcome gift.
Ref<GameObject> rewardPanelTemplate(World& world);

// The menus' reward buttons, each centred at `at` from the top-left of `parent`:
// the free-coins video button (with its "+50" label), handed to the live AdsScripts;
GameObject& buildFreeCoinsButton(GameObject& parent, Vec2 at);
// the bonus chest with its countdown, blinks and reward panel, opening over `canvas`;
GameObject& buildBonusChest(World& world, GameObject& parent, GameObject& canvas, Vec2 at);
// the more-coins video button with its lock and congratulations panel.
GameObject& buildMoreCoinButton(World& world, GameObject& parent, Vec2 at);

}  // namespace tb::scenes::rewards
