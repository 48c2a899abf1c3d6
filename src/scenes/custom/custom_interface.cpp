// The customisation screen's interface around the bear: back and coins at the top with the
// reward buttons under the coins, the four slots down the left edge, the skin arrows, name and
// lock beside and over the bear, and the three mode buttons along the bottom.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/level_loader.h"
#include "scenes/common/coin_plate.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"
#include "scenes/rewards/reward_parts.h"
#include "shop/character_custom.h"
#include "shop/skin_unlock.h"

namespace tb::scenes::custom {

namespace {

using ui::kDark;

// Both arrays are indexed by slot number and must keep the same order and at least
// CharacterCustom::kSlots entries. The first supplies the names stored in custom.EquipmentName;
// the second supplies the placeholder text and the object name, such as "SlotHAT".
const char* const kSlotNames[] = {"Hats", "Cloths", "Bags", "Shoes"};
const char* const kSlotEmpty[] = {"HAT", "CLOTH", "BAG", "SHOES"};

// A play button's idle pulse, stopped while a locked skin is shown.
std::shared_ptr<const AnimatorController> pulseController() {
  // Compiled on the first call and then shared, so the three mode buttons' animators refer to one
  // immutable controller.
  static const auto controller = [] {
    AnimatorController c("PlayPulse");
    c.addLayer("Base").addState({.name = "Pulse", .length = 1.2f});
    return compileController(std::move(c));
  }();
  return controller;
}

void topBar(World& world, GameObject& canvas, CharacterCustom& custom) {
  ui::button(canvas, {.name = "BackButton",
                      .at = {70, kTopBarY},
                      .size = {96, 96},
                      .anchor = {0, 1},
                      .onClick =
                          [ads = rewards::adsOnMainMenu(world), back = boundTo(custom, &CharacterCustom::MainMenu)] {
                            // The ad callable was obtained once, while the bar was being built. A
                            // tap only runs it, before the screen is told to go to the main menu.
                            ads();
                            back();
                          },
                      .colour = {1, 1, 1, 0.9f},
                      .sprite = "arrowLeft"});
  GameObject& plate = ui::coinPlate(canvas, kTopBarY);
  if (GameObject* coins = plate.find("Coins")) coins->setTag("coin");  // the shop's coin counter

  // Anchored to the top-right corner, so kRewardsX is an offset from the right edge. The holder is
  // 180 wide, which makes x = 90 its middle for the three children.
  GameObject& rewards =
      ui::element(canvas, {.name = "Rewards", .at = {kRewardsX, kRewardsY}, .size = {180, 400}, .anchor = {1, 1}});
  // Scaling the holder resizes the reward buttons and the gaps between them together, so the
  // children's positions below stay in unscaled units.
  rewards.transform().setLocalScale(Vec3(kRewardsScale, kRewardsScale, 1.0f));
  rewards::buildBonusChest(world, rewards, canvas, {90, -90});
  rewards::buildMoreCoinButton(world, rewards, {90, -240});
  rewards::buildFreeCoinsButton(rewards, {90, -350});
}

// A slot: its empty picture ("back"), the worn item's icon ("Image"); a tap selects it, and on
// the selected slot takes the worn item off.
void slots(GameObject& canvas, CharacterCustom& custom) {
  // The loop index ties everything together: it picks the texts, the height on screen (slot 2 sits
  // two gaps below kSlotTopY) and the slot number captured by the callback. Because one entry goes
  // into each vector per pass, EquipmentSlot and EquipmentName stay parallel, with index i meaning
  // slot i when both start empty.
  for (int i = 0; i < CharacterCustom::kSlots; ++i) {
    GameObject& slot = ui::button(canvas, {.name = std::string("Slot") + kSlotEmpty[i],
                                           .at = {kSlotX, kSlotTopY - kSlotGap * static_cast<float>(i)},
                                           .size = {kSlotSize, kSlotSize},
                                           .onClick = boundTo(custom,
                                                              [i](CharacterCustom& c) {
                                                                // The order matters: unequip must run while the
                                                                // selection is still the one from before this tap.
                                                                // If the slot were selected first, a first tap on
                                                                // another slot would look like a tap on the selected
                                                                // one and take its item off.
                                                                c.unequip(i);
                                                                c.ChangeEqSlotDirect(i);
                                                              }),
                                           .colour = {1, 1, 1, 0.92f},
                                           .sprite = "panel"});
    const float mid = kSlotSize * 0.5f;
    ui::label(slot, {.name = "back",
                     .text = kSlotEmpty[i],
                     .at = {mid, -mid},
                     .size = {kSlotSize - 8, 40},
                     .fontSize = 22,
                     .colour = {0.55f, 0.55f, 0.6f, 1}});
    GameObject& icon =
        ui::image(slot, {.name = "Image", .at = {mid, -mid}, .size = Vec2(kSlotSize - 22), .sprite = ""});
    // Fully transparent at first, so the placeholder text stays readable until an item's icon is
    // put here. Whoever sets the sprite also has to raise the alpha.
    icon.getComponent<Image>()->color.a = 0.0f;
    custom.EquipmentSlot.push_back(slot.ref());
    custom.EquipmentName.emplace_back(kSlotNames[i]);
  }
}

// The lock over a skin not owned yet: its price, and a tap opens the skin's panel to buy it.
GameObject& lockOverlay(GameObject& canvas, const Ref<GameObject>& panelTemplate) {
  // No onClick is passed, so this function adds no listener of its own. It supplies the SkinUnlock
  // component below with the panel template, the audio source and the clip instead.
  GameObject& lock = ui::button(canvas, {.name = "LockEffectUI",
                                         .at = {0, kLockY},
                                         .size = {230, 230},
                                         .anchor = {0.5f, 1},
                                         .colour = {0.1f, 0.12f, 0.2f, 0.55f},
                                         .sprite = "circle"});
  ui::image(lock,
            {.name = "Lock", .at = {115, -92}, .size = {96, 96}, .sprite = "lock", .colour = {1, 0.85f, 0.3f, 1}});
  GameObject& price = ui::element(lock, {.name = "Price", .at = {115, -172}, .size = {180, 50}});
  ui::image(price, {.name = "Coin", .at = {22, -25}, .size = {40, 40}, .sprite = "coin", .colour = {1, 0.8f, 0.2f, 1}});
  // The price is written twice: this dark copy sits 3 units right of and 3 below "Text" and acts
  // as its shadow. Both start without text and need the same string, or the shadow will not match.
  ui::label(price, {.name = "Shadow", .at = {105, -28}, .size = {130, 50}, .fontSize = 40, .colour = kDark});
  ui::label(price, {.name = "Text", .at = {102, -25}, .size = {130, 50}, .fontSize = 40, .colour = {1, 0.9f, 0.4f, 1}});
  ui::label(lock, {.name = "Hint", .text = "TAP TO UNLOCK", .at = {115, -222}, .size = {260, 34}, .fontSize = 24});
  auto& source = lock.addComponent<AudioSource>();
  // Keeps the source silent when the overlay wakes; it is there for the unlock sound, not for
  // showing the lock.
  source.playOnAwake = false;
  auto& unlock = lock.addComponent<SkinUnlock>();
  unlock.DetailPanel = panelTemplate;
  unlock.audioSource = Ref<AudioSource>(&source);
  unlock.SoundUnlock = customClip("unlock");
  // Hidden as the last step, once the children and components are in place. The reference stored
  // by skins() is the way to reach it again.
  lock.setActive(false);
  return lock;
}

void skins(GameObject& canvas, CharacterCustom& custom, const Ref<GameObject>& panelTemplate) {
  // The step is both the direction given to ChangeSkin and the sign of the x offset from the
  // canvas's centre line, so -1 gives the left arrow and 1 the right one. It is captured by value,
  // so each button keeps its own step.
  for (const int step : {-1, 1})
    ui::button(canvas, {.name = step < 0 ? "SkinLeft" : "SkinRight",
                        .at = {kSkinArrowX * static_cast<float>(step), kSkinArrowY},
                        .size = {84, 84},
                        .anchor = {0.5f, 1},
                        .onClick = boundTo(custom, [step](CharacterCustom& c) { c.ChangeSkin(step); }),
                        .colour = {1, 1, 1, 0.92f},
                        .sprite = step < 0 ? "arrowLeft" : "arrowRight"});
  GameObject& name = ui::panel(
      canvas,
      {.name = "BearName", .at = {0, kBearNameY}, .size = {240, 52}, .anchor = {0.5f, 1}, .colour = {1, 1, 1, 0.85f}});
  ui::label(name, {.name = "Text", .at = {120, -26}, .size = {230, 48}, .fontSize = 32, .colour = kDark});
  // The reference is to the panel, not to the label on it, so the background and the name can be
  // hidden together. Code that changes the name has to go to the "Text" child.
  custom.bearName = name.ref();
  custom.LockEffectUI = lockOverlay(canvas, panelTemplate).ref();
}

GameObject& modeButton(GameObject& parent, const char* name, const char* caption, Vec2 at, Vec2 size, Vec2 anchor,
                       Vec4 colour, int fontSize, std::function<void()> onClick) {
  GameObject& b = ui::button(parent, {.name = name,
                                      .caption = caption,
                                      .at = at,
                                      .size = size,
                                      .anchor = anchor,
                                      .onClick = std::move(onClick),
                                      .colour = colour,
                                      .fontSize = fontSize});
  b.addComponent<Animator>(pulseController());
  return b;
}

// Run in the middle; battle (a child of the run button, as the skins' lock expects) to its left
// and training to its right.
void modeButtons(GameObject& canvas, CharacterCustom& custom) {
  GameObject& run = modeButton(canvas, "RunButton", "RUN!", {0, kModeY}, kRunButton, {0.5f, 0}, kRunColour, 56,
                               boundTo(custom, &CharacterCustom::playRun));
  // Battle is placed from the run button's top-left corner, so its offset starts at that button's
  // centre; for a 300x120 button that would be (150, -60). Moving kSideModeX to the left from
  // there mirrors the training button, which is placed kSideModeX to the right of the canvas's
  // centre line. As a child, battle also disappears when the run button is deactivated and follows
  // its scale, while training does neither.
  const Vec2 runCentre = kRunButton * Vec2(0.5f, -0.5f);
  GameObject& battle = modeButton(run, "Battle", "BATTLE", runCentre + Vec2(-kSideModeX, 0), kSideModeButton, {0, 1},
                                  kBattleColour, 34, boundTo(custom, &CharacterCustom::playBattle));
  GameObject& training = modeButton(canvas, "TrainingButton", "TRAINING", {kSideModeX, kModeY}, kSideModeButton,
                                    {0.5f, 0}, kTrainingColour, 30, boundTo(custom, &CharacterCustom::playTraining));
  custom.RunButton = run.ref();
  custom.BattleButton = battle.ref();
  custom.TrainingButton = training.ref();
}

}  // namespace

// custom.DetailPanel has to be set before this call, because its value is handed on to the lock
// overlay. The steps fill in the references that the screen's logic works with: the slots, the
// bear's name, the lock and the mode buttons.
void buildInterface(World& world, GameObject& canvas, CharacterCustom& custom, levelLoader& loader) {
  const Ref<GameObject> panelTemplate = custom.DetailPanel;
  topBar(world, canvas, custom);
  slots(canvas, custom);
  skins(canvas, custom, panelTemplate);
  modeButtons(canvas, custom);
  custom.loader = Ref<levelLoader>(&loader);
  // The lock is built in skins(), before the mode buttons exist, so its references to them can
  // only be filled in here. This needs both skins() and modeButtons() to have run.
  if (auto* unlock = custom.LockEffectUI.get()->getComponent<SkinUnlock>()) {
    unlock->RunButton = custom.RunButton;
    unlock->BattleButton = custom.BattleButton;
  }
}

}  // namespace tb::scenes::custom
