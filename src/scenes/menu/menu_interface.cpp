// The main menu's interface: name, coins and rank at the top with the reward buttons, the skin
// arrows beside the bear, the play button and a row of round buttons at the bottom.
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/level_loader.h"
#include "profile/main_menu_script.h"
#include "profile/player_labels.h"
#include "scenes/common/coin_plate.h"
#include "scenes/common/help_pages.h"
#include "scenes/common/ui_kit.h"
#include "scenes/common/update_notice.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/menu/menu_tuning.h"
#include "scenes/rewards/reward_parts.h"

namespace tb::scenes::menu {

namespace {

using ui::kDark;

void topBar(World& world, GameObject& canvas, MainMenuScript& menu) {
  // The position is the plate's centre, so half its width plus 20 leaves a margin of 20 to the
  // screen's left edge.
  GameObject& name = ui::panel(
      canvas,
      {.name = "NamePlate", .at = {kNamePlate.x * 0.5f + 20.0f, kTopBarY}, .size = kNamePlate, .colour = kPlateColour});
  ui::image(
      name,
      {.name = "Avatar", .at = {52, -48}, .size = {70, 70}, .sprite = "circle", .colour = {0.98f, 0.72f, 0.2f, 1}});
  GameObject& nameText = ui::label(name, {.name = "NameText",
                                          .at = {200, -34},
                                          .size = {230, 48},
                                          .fontSize = 34,
                                          .alignment = TextAnchor::MiddleLeft,
                                          .colour = kDark});
  // The label is created without text. Its own component and the menu, through NameText, both have
  // access to it, so a change to what it shows must consider the two.
  nameText.addComponent<getPlayerName>();
  menu.NameText = nameText.ref();
  ui::label(name, {.name = "RankLabel",
                   .text = "Rank",
                   .at = {128, -74},
                   .size = {80, 30},
                   .fontSize = 22,
                   .alignment = TextAnchor::MiddleLeft,
                   .colour = {0.4f, 0.4f, 0.45f, 1}});
  ui::label(name, {.name = "Rank",
                   .at = {200, -74},
                   .size = {80, 30},
                   .fontSize = 22,
                   .alignment = TextAnchor::MiddleLeft,
                   .colour = kDark})
      .addComponent<getGlobalRank>();
  GameObject& best = ui::label(name, {.name = "HighScore",
                                      .at = {285, -74},
                                      .size = {100, 30},
                                      .fontSize = 22,
                                      .alignment = TextAnchor::MiddleRight,
                                      .colour = kDark});
  menu.HighScore = best.ref();

  ui::coinPlate(canvas, kTopBarY);

  // The reward buttons in a column on the right under the coins, a little smaller than the
  // run scene's so the column ends above the skin arrow.
  GameObject& rewards =
      ui::element(canvas, {.name = "Rewards", .at = {-100, kRewardsY}, .size = {180, 400}, .anchor = {1, 1}});
  // Scaling the column shrinks its children's offsets along with their sizes, so the positions
  // given below are in unscaled units: -350 ends up at -350 times kRewardsScale from the column's
  // top.
  rewards.transform().setLocalScale(Vec3(kRewardsScale, kRewardsScale, 1.0f));
  rewards::buildBonusChest(world, rewards, canvas, {90, -90});
  rewards::buildMoreCoinButton(world, rewards, {90, -240});
  rewards::buildFreeCoinsButton(rewards, {90, -350});
  ui::updateNotice(canvas);
}

// A round button: a white plate with an icon (or a short caption) in the button colour.
GameObject& roundButton(GameObject& parent, const char* name, Vec2 at, const char* icon, const char* caption,
                        std::function<void()> onClick, Vec2 anchor = {0.5f, 0}) {
  // The icon and the caption are tested by their first character further down, so a caller that
  // wants none must pass an empty string and never a null pointer. An empty onClick is allowed for
  // a button whose listener is added later.
  GameObject& b = ui::button(parent, {.name = name,
                                      .at = at,
                                      .size = {kRoundButton, kRoundButton},
                                      .anchor = anchor,
                                      .onClick = std::move(onClick),
                                      .colour = {1, 1, 1, 0.95f},
                                      .sprite = "circle"});
  // With a caption too, the icon moves up and the caption sits under it.
  const bool both = *icon && *caption;
  // Children are placed from the button's top left corner with y negative downwards, so minus half
  // the size is the middle. With both parts the icon sits 14 above it and the caption 26 below.
  const float mid = -kRoundButton * 0.5f;
  if (*icon)
    ui::image(b, {.name = "Imagex",
                  .at = {kRoundButton * 0.5f, both ? mid + 14 : mid},
                  .size = both ? Vec2(44, 44) : Vec2(60, 60),
                  .sprite = icon,
                  .colour = {0.95f, 0.6f, 0.15f, 1}});
  // The second character tells a single mark from a word, and reading it is valid because the
  // caption is not empty here. "?" has its terminator there and gets the large kSingleMarkFont; a
  // longer caption alone gets 24, and "LOGIN" under its icon gets 20.
  if (*caption)
    ui::label(b, {.name = "Text",
                  .text = caption,
                  .at = {kRoundButton * 0.5f, both ? mid - 26 : mid},
                  .size = {kRoundButton - 10, both ? 28.0f : (caption[1] ? 40.0f : kSingleMarkFont + 16.0f)},
                  .fontSize = both ? 20 : (caption[1] ? 24 : kSingleMarkFont),
                  .colour = kDark});
  return b;
}

// Under the name plate, on the left: the help pages and the guided tutorial again.
void learnColumn(GameObject& canvas, const Ref<GameObject>& help) {
  // The Ref is captured by value, so the click handler does not depend on this function's
  // parameter staying alive.
  roundButton(canvas, "HelpButton", {kLearnX, kHelpY}, "", "?", [help] { ui::openHelp(help); }, {0, 1});
  // No click action yet: the loader is not known here, and wireLoader later finds this button by
  // its name. Rename it in both places or the button does nothing.
  roundButton(canvas, "TutorialButton", {kLearnX, kHelpY - kRoundGap}, "finger", "LEARN", {}, {0, 1});
}

void bottom(World& world, GameObject& canvas, MainMenuScript& menu) {
  GameObject& play = ui::button(canvas, {.name = "PlayButton",
                                         .caption = "PLAY",
                                         .at = {0, kPlayY},
                                         .size = kPlayButton,
                                         .anchor = {0.5f, 0},
                                         .colour = kPlayColour,
                                         .fontSize = 64,
                                         .vibrate = true});
  // Added after creation because the handler passes the button's own object to PlayGame, and that
  // exists only now. It is held as a Ref and checked at the click.
  play.getComponent<Button>()->onClick.addListener(boundTo(menu, [b = play.ref()](MainMenuScript& m) {
    if (GameObject* o = b.get()) m.PlayGame(*o);
  }));

  // Five buttons centred on the screen's middle: starting two gaps to the left puts them at -2,
  // -1, 0, 1 and 2 gaps, the login button being the last. A sixth would need a new start to keep
  // the row centred.
  const float x0 = -2.0f * kRoundGap;
  GameObject& settings = roundButton(canvas, "SettingsButton", {x0, kRoundRowY}, "gear", "",
                                     boundTo(menu, &MainMenuScript::ShowSettingPanel));
  (void)settings;
  GameObject& records = roundButton(canvas, "RecordsButton", {x0 + kRoundGap, kRoundRowY}, "heart", "",
                                    boundTo(menu, &MainMenuScript::ShowHidePersonalRecord));
  GameObject& board = roundButton(canvas, "LeaderboardButton", {x0 + 2 * kRoundGap, kRoundRowY}, "trophy", "",
                                  boundTo(menu, &MainMenuScript::ShowLead));
  GameObject& achievements = roundButton(canvas, "AchievementsButton", {x0 + 3 * kRoundGap, kRoundRowY}, "star", "",
                                         boundTo(menu, &MainMenuScript::ShowAchievements));
  // The menu keeps these three buttons as well as being called by them, so it can reach them
  // afterwards. The settings button is only clicked, so no reference is stored.
  menu.personalIcon = Ref<Button>(records.getComponent<Button>());
  menu.LeaderboardIcon = Ref<Button>(board.getComponent<Button>());
  menu.AchievementIcon = Ref<Button>(achievements.getComponent<Button>());

  GameObject& login = roundButton(canvas, "LoginButton", {x0 + 4 * kRoundGap, kRoundRowY}, "play", "LOGIN", {});
  // Relies on the caption being non-empty: roundButton makes the "Text" child only then, and the
  // result of find is used without a check.
  menu.textButtonLogin = login.find("Text")->ref();
  login.getComponent<Button>()->onClick.addListener(boundTo(menu, &MainMenuScript::LoginButton));
  // The sign-in wait: a ring filling round over the button while the glue signs in.
  GameObject& wait = ui::element(
      login, {.name = "Wait", .at = {kRoundButton * 0.5f, -kRoundButton * 0.5f}, .size = {kRoundButton, kRoundButton}});
  // Only this inner object is hidden and handed to the menu; its parent stays active, so
  // activating WaitingLoginUI alone is enough to bring up the ring.
  GameObject& waiting = ui::element(wait, {.name = "WaitingLoginUI",
                                           .at = {kRoundButton * 0.5f, -kRoundButton * 0.5f},
                                           .size = {kRoundButton, kRoundButton}});
  GameObject& fill = ui::image(waiting, {.name = "Fill",
                                         .at = {kRoundButton * 0.5f, -kRoundButton * 0.5f},
                                         .size = {kRoundButton - 8, kRoundButton - 8},
                                         .sprite = "ring",
                                         .colour = {0.36f, 0.78f, 0.36f, 1}});
  // Makes the ring fill by angle around its centre, so a partial fill shows as an arc.
  fill.getComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
  menu.WaitingLoginUI = ui::hidden(waiting);

  // No wider than the menu's cards, so an open card hides it whole.
  GameObject& hint = ui::label(canvas, {.name = "SignInfo",
                                        .at = {0, kPlayY + 125},
                                        .size = {kHintWidth, 90},
                                        .anchor = {0.5f, 0},
                                        .fontSize = 25,
                                        .colour = kDark});
  // The label starts hidden and without text; the menu holds it as signInfo. Its centre lies 125
  // above the play button's, so moving kPlayY moves both.
  menu.signInfo = ui::hidden(hint);
  // In the corner left of the bottom banner.
  menu.version = ui::label(canvas, {.name = "Version",
                                    .at = {kVersionX, 28},
                                    .size = {kVersionWidth, 36},
                                    .anchor = {0, 0},
                                    .fontSize = 22,
                                    .alignment = TextAnchor::MiddleLeft,
                                    .colour = kDark})
                     .ref();

  // The two arrows mirror each other: this one is anchored to the left edge with a positive
  // offset, the other to the right edge with the same offset negated, so they stay equally far
  // from the sides at any canvas width. They pass -1 and 1 to ChangeSkin as the step.
  ui::button(canvas, {.name = "SkinLeft",
                      .at = {kSkinArrowX, kSkinArrowY},
                      .size = {96, 96},
                      .anchor = {0, 0.5f},
                      .onClick = boundTo(menu, [](MainMenuScript& m) { m.ChangeSkin(-1); }),
                      .colour = {1, 1, 1, 0.9f},
                      .sprite = "arrowLeft"});
  ui::button(canvas, {.name = "SkinRight",
                      .at = {-kSkinArrowX, kSkinArrowY},
                      .size = {96, 96},
                      .anchor = {1, 0.5f},
                      .onClick = boundTo(menu, [](MainMenuScript& m) { m.ChangeSkin(1); }),
                      .colour = {1, 1, 1, 0.9f},
                      .sprite = "arrowRight"});
  (void)world;
}

}  // namespace

// Fills the menu's references as it goes, so the menu must not use its labels and buttons before
// this returns. The help panel's reference is passed only to the help button.
void buildInterface(World& world, GameObject& canvas, MainMenuScript& menu, const Ref<GameObject>& help) {
  topBar(world, canvas, menu);
  learnColumn(canvas, help);
  bottom(world, canvas, menu);
}

// Call this after buildInterface, which creates the button. If the button is not found, nothing is
// wired and no error is raised. It is a step of its own because buildInterface takes no loader.
void wireLoader(GameObject& canvas, levelLoader& loader) {
  if (GameObject* tutorial = canvas.find("TutorialButton"))
    tutorial->getComponent<Button>()->onClick.addListener(boundTo(loader, &levelLoader::loadTutorial));
}

}  // namespace tb::scenes::menu
