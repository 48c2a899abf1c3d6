// The reward buttons of the menus: free coins, the bonus chest and more coins, with the panels
// they open.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "rewards/ads_scripts.h"
#include "rewards/bonus_time.h"
#include "rewards/get_coin_reward_video.h"
#include "rewards/more_coin.h"
#include "scenes/common/pulse_scale.h"
#include "scenes/common/ui_kit.h"
#include "scenes/rewards/reward_parts.h"
#include "scenes/rewards/rewards_tuning.h"

namespace tb::scenes::rewards {

namespace {

// The claim button beats while the chest is open ("fast").
std::shared_ptr<const AnimatorController> pulseController() {
  // Built by the lambda on the first call and kept for the life of the program; later calls share
  // the same read-only controller.
  static const auto controller = [] {
    AnimatorController c("ChestPulse");
    c.addBool("fast");
    AnimatorLayer& base = c.addLayer("Base");
    base.addState({.name = "Idle", .length = 1.0f}).addState({.name = "Pulse", .length = 0.5f});
    // The two transitions mirror each other on one bool, so the button stays in Pulse just as long
    // as "fast" is true and needs no separate signal to stop.
    base.addTransition({.from = "Idle", .to = "Pulse", .conditions = {AnimatorCondition::isTrue("fast")}});
    base.addTransition({.from = "Pulse", .to = "Idle", .conditions = {AnimatorCondition::isFalse("fast")}});
    return compileController(std::move(c));
  }();
  return controller;
}

// The glows behind the chest beat all the time, each at its own speed.
std::shared_ptr<const AnimatorController> glowController() {
  // A single state with no parameters or transitions, so there is nothing to set from outside.
  // Built once and shared, like the claim button's controller.
  static const auto controller = [] {
    AnimatorController c("ChestGlow");
    c.addLayer("Base").addState({.name = "Glow", .length = 2.0f});
    return compileController(std::move(c));
  }();
  return controller;
}

// The reward panels open over the whole menu: solid, so nothing under them shows through
// their text.
const Colour kSolidPanel{ui::kPanel.x, ui::kPanel.y, ui::kPanel.z, 1.0f};

}  // namespace

// Builds the reward panel as a template and returns a reference to it; buildBonusChest gives that
// to the chest together with the canvas. Each call creates another template.
Ref<GameObject> rewardPanelTemplate(World& world) {
  GameObject& t = world.createTemplate("PanelReward");
  auto& rect = t.addComponent<RectTransform>();
  // With both anchors on the parent's top-left corner, sizeDelta is the panel's full size and the
  // position is an offset from that corner. {360, -640} is the middle of the 720x1280 reference,
  // so the panel covers x 60 to 660.
  rect.anchorMin = rect.anchorMax = Vec2(0.0f, 1.0f);
  rect.anchoredPosition = {360.0f, -640.0f};
  rect.sizeDelta = {600.0f, 460.0f};
  // Exactly as large as the panel and made before its other children, so it lies behind them. It
  // catches taps across the whole area, including those that miss the buttons.
  ui::image(
      t,
      {.name = "Back", .at = {300.0f, -230.0f}, .size = {600.0f, 460.0f}, .colour = kSolidPanel, .catchesTaps = true});
  ui::image(t, {.name = "Chest", .at = {300.0f, -110.0f}, .size = {140.0f, 140.0f}, .sprite = "chest"});
  ui::label(t, {.name = "Text Info", .text = "", .at = {300.0f, -230.0f}, .size = {540.0f, 70.0f}, .fontSize = 46});
  ui::label(t, {.name = "Text Info2",
                .text = "Opening the chest...",
                .at = {300.0f, -290.0f},
                .size = {540.0f, 50.0f},
                .fontSize = 30});
  // The two buttons cover x 40 to 280 and 320 to 560, which leaves 40 between them and 40 at each
  // edge of the panel.
  ui::button(
      t, {.name = "ButtonX2", .caption = "x2 VIDEO", .at = {160.0f, -390.0f}, .size = {240.0f, 80.0f}, .onClick = {}});
  ui::button(t, {.name = "Button Close",
                 .caption = "CLOSE",
                 .at = {440.0f, -390.0f},
                 .size = {240.0f, 80.0f},
                 .onClick = {},
                 .colour = ui::kWhite});
  return t.ref();
}

namespace {

// Coins are gold wherever they show.
const Colour kGold{0.98f, 0.78f, 0.2f, 1.0f};

// The template's root stretches over its whole parent and the visible panel is a child inside it,
// unlike the reward panel, whose root is itself the size of the panel.
Ref<GameObject> moreCoinPanel(World& world) {
  GameObject& t = world.createTemplate("DetailPanel");
  t.addComponent<RectTransform>().stretchToParent();
  GameObject& p =
      ui::panel(t, {.name = "Panel", .at = {360.0f, -640.0f}, .size = {600.0f, 560.0f}, .colour = kSolidPanel});
  // Title, price and description start empty and are told apart by their object names, so renaming
  // one affects whatever looks it up by name.
  ui::label(p, {.name = "UiTitle", .text = "", .at = {300.0f, -60.0f}, .size = {540.0f, 70.0f}, .fontSize = 46});
  ui::image(p, {.name = "Image", .at = {300.0f, -180.0f}, .size = {140.0f, 140.0f}, .sprite = "coin", .colour = kGold});
  ui::image(p,
            {.name = "CoinIcon", .at = {220.0f, -300.0f}, .size = {60.0f, 60.0f}, .sprite = "coin", .colour = kGold});
  ui::label(p, {.name = "UiPrice", .text = "", .at = {320.0f, -300.0f}, .size = {200.0f, 60.0f}, .fontSize = 40});
  ui::label(p,
            {.name = "UiDescription", .text = "", .at = {300.0f, -380.0f}, .size = {540.0f, 100.0f}, .fontSize = 30});
  // The shop's detail panel has buy and back buttons; here they stay without text.
  ui::element(p, {.name = "ButtonBuy", .at = {150.0f, -500.0f}, .size = {10.0f, 10.0f}});
  ui::element(p, {.name = "ButtonBack", .at = {450.0f, -500.0f}, .size = {10.0f, 10.0f}});
  ui::button(
      p, {.name = "ButtonClose", .caption = "CLOSE", .at = {300.0f, -500.0f}, .size = {260.0f, 80.0f}, .onClick = {}});
  return t.ref();
}

}  // namespace

// Puts the video button and its price side by side in one holder and returns the holder, so the
// caller places both with a single position. It also creates a scene object that carries the
// button's reference.
GameObject& buildFreeCoinsButton(GameObject& parent, Vec2 at) {
  World& world = parent.world();
  GameObject& holder = ui::element(parent, {.name = "FreeCoins", .at = at, .size = {200.0f, 120.0f}});
  GameObject& button = ui::button(holder, {.name = "RewardButton",
                                           .caption = "",
                                           .at = {60.0f, -60.0f},
                                           .size = {110.0f, 110.0f},
                                           .onClick =
                                               [&world] {
                                                 // The instance is looked up at each tap and not
                                                 // stored when the button is built, so the tap
                                                 // reaches whichever AdsScripts is current, or does
                                                 // nothing if there is none.
                                                 if (AdsScripts* ads = AdsScripts::Instance(world))
                                                   ads->UserChoseToWatchAd();
                                               },
                                           .sprite = "play",
                                           .vibrate = true});
  // The lock countdown, hidden while the video can be taken.
  ui::hidden(ui::label(button, {.name = "Text",
                                .text = "",
                                .at = {55.0f, -55.0f},
                                .size = {110.0f, 50.0f},
                                .fontSize = 28,
                                .colour = ui::kDark}));
  GameObject& price =
      ui::label(holder, {.name = "Price", .text = "", .at = {160.0f, -60.0f}, .size = {90.0f, 60.0f}, .fontSize = 34});
  // The script sits on the price label itself, not on the holder or the button.
  price.addComponent<getCoinRewardVideo>();
  // A scene's own AdsScripts hands the button to the one that lives on.
  auto& ads = world.createObject("SceneAds").addComponent<AdsScripts>();
  // Set once addComponent has returned, so the reference is still empty while the component is
  // being added.
  ads.rewardButton = button.ref();
  return holder;
}

// Layers the chest from back to front: two glows, the chest picture, then the claim button with
// its time text. BonusTime sits on the holder and receives its references at the end, when the
// objects they point to exist.
GameObject& buildBonusChest(World& world, GameObject& parent, GameObject& canvas, Vec2 at) {
  GameObject& holder = ui::element(parent, {.name = "BonusChest", .at = at, .size = {180.0f, 200.0f}});
  // Both glows have the same place, size, colour and controller; here only their names differ. At
  // 170 across they show 20 beyond each side of the 130 wide chest.
  for (const char* blink : {"blink2", "blink3"}) {
    GameObject& b = ui::image(holder, {.name = blink,
                                       .at = {90.0f, -80.0f},
                                       .size = {170.0f, 170.0f},
                                       .sprite = "star",
                                       .colour = {1.0f, 0.9f, 0.4f, 0.35f}});
    b.addComponent<Animator>(glowController());
    b.addComponent<PulseScale>().amount = kGlowBeat;
  }
  ui::image(holder, {.name = "chest", .at = {90.0f, -80.0f}, .size = {130.0f, 130.0f}, .sprite = kChestClosedSprite});
  // Added before the claim button, because the button's callback captures a reference to it.
  auto* chest = &holder.addComponent<BonusTime>();
  GameObject& claim = ui::button(holder, {.name = "ClaimButton",
                                          .caption = "",
                                          .at = {90.0f, -175.0f},
                                          .size = {170.0f, 50.0f},
                                          .onClick =
                                              [t = Ref<BonusTime>(chest)] {
                                                // The reference is tested at the tap, so a button
                                                // that outlives its chest script does nothing.
                                                if (t) t->ClaimBonus();
                                              },
                                          .vibrate = true});
  claim.addComponent<Animator>(pulseController());
  auto& beat = claim.addComponent<PulseScale>();
  // Must match the state name in pulseController: this ties the beat to that state, so the button
  // rests while the animator is in Idle. The glows set no state name.
  beat.state = "Pulse";
  beat.amount = kClaimBeat;
  GameObject& text = ui::label(claim, {.name = "TimeText",
                                       .text = "",
                                       .at = {85.0f, -25.0f},
                                       .size = {160.0f, 44.0f},
                                       .fontSize = 30,
                                       .colour = ui::kDark});
  chest->TimeText = text.ref();
  chest->chestOpen = kChestOpenSprite;
  // The same sprite the chest picture was created with, so the picture and the script's closed
  // look agree from the start.
  chest->chestClose = kChestClosedSprite;
  chest->probabiityCurve = kChestCurve;
  chest->mainCanvas = canvas.ref();
  chest->panelReward = rewardPanelTemplate(world);
  return holder;
}

// Follows the chest's pattern: the script goes on the holder first, the button's callback captures
// a reference to it, and the script's fields are filled once the button's children exist.
GameObject& buildMoreCoinButton(World& world, GameObject& parent, Vec2 at) {
  GameObject& holder = ui::element(parent, {.name = "MoreCoin", .at = at, .size = {200.0f, 120.0f}});
  auto* more = &holder.addComponent<MoreCoin>();
  GameObject& button = ui::button(holder, {.name = "RewardButton",
                                           .caption = "",
                                           .at = {100.0f, -60.0f},
                                           .size = {190.0f, 110.0f},
                                           .onClick =
                                               [m = Ref<MoreCoin>(more)] {
                                                 if (m) m->UserChoseToWatchAd();
                                               },
                                           .sprite = "button",
                                           .vibrate = true});
  // Takes the same place and size as CountText below, the middle of the 190 by 110 button. The two
  // would overprint if both held text, and CountText starts empty.
  GameObject& extra = ui::label(button, {.name = "ExtraCoin",
                                         .text = "+500",
                                         .at = {95.0f, -55.0f},
                                         .size = {170.0f, 60.0f},
                                         .fontSize = 36,
                                         .colour = ui::kDark});
  GameObject& block = ui::image(
      button,
      {.name = "ImageBlock", .at = {30.0f, -30.0f}, .size = {44.0f, 44.0f}, .sprite = "lock", .colour = ui::kDark});
  // The lock starts switched off, which fits the empty count. It covers x 8 to 52, the button's
  // upper-left corner, so it overlaps the left end of the centred texts when shown.
  block.setActive(false);
  GameObject& count = ui::label(button, {.name = "CountText",
                                         .text = "",
                                         .at = {95.0f, -55.0f},
                                         .size = {170.0f, 60.0f},
                                         .fontSize = 32,
                                         .colour = ui::kDark});
  more->rewardButton = button.ref();
  more->extracoinText = extra.ref();
  more->ImageBlock = block.ref();
  more->CountText = count.ref();
  // Creates a new "DetailPanel" template on each call, so two of these buttons in one world would
  // each have their own.
  more->DetailPanel = moreCoinPanel(world);
  more->DetailPanelImage = "coin";
  return holder;
}

}  // namespace tb::scenes::rewards
