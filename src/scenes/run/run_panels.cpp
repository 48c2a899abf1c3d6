// The menus and panels over the run: the start point, pause and its back-score panel, restart,
// exit, share, logo, main menu, how-to, name input, the game-services buttons and hint, the
// personal records, the in-run shop and the hidden coin buttons.
#include <functional>

#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/run_controller.h"
#include "run/widgets.h"
#include "scenes/common/help_pages.h"
#include "scenes/common/ui_kit.h"
#include "scenes/rewards/reward_parts.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_catalog.h"

namespace tb::scenes::run {

namespace {

using ui::hidden;

// Builds the menus and panels over the run as children of one canvas and stores references to them
// in the run controller, which is how other code reaches them. buildPanels calls one builder per
// group, and most panels start hidden through ui::hidden, which hides an object and hands back its
// reference. Buttons act through callbacks made here: callOnControl for the controller's
// operations without arguments, loadScene for a change of scene, and small lambdas for the rest.
// Creation order matters, as later siblings are drawn over earlier ones.
std::function<void()> loadScene(World& world, int buildIndex) {
  // The world is captured by reference, so it must outlive the button that holds this callback;
  // the index is copied.
  return [&world, buildIndex] { world.loadScene(buildIndex); };
}

GameObject& startPointPanel(GameObject& canvas, RunController& c) {
  const Vec2 size{697.05f, 1308.7f};
  // The panel itself is clear (it still takes the taps meant for the run behind it); its dim is a
  // plain backdrop reaching well past every edge of the screen, of any shape, so no bright strip
  // or rounded corner shows at the sides.
  GameObject& p =
      ui::panel(canvas, {.name = "StartPointPanel", .at = {325.48f, -642.0f}, .size = size, .colour = ui::kClear});
  ui::centreAcross(p);  // placed there again at every run start
  GameObject& dim = ui::stretched(p, {.name = "Backdrop"});
  // The rect is stretched to its parent, so this is added to the panel's size instead of replacing
  // it.
  dim.getComponent<RectTransform>()->sizeDelta = {kStartBackdropReach, kStartBackdropReach};
  auto& shade = dim.addComponent<Image>();
  shade.color = {0.1f, 0.14f, 0.22f, 0.55f};
  // The shade reaches far outside the panel, so as a tap target it would also catch taps beyond
  // the panel's bounds. The clear panel beneath it does the catching.
  shade.raycastTarget = false;
  // Children are placed from the panel's top left corner, y going negative downwards. Here mid is
  // 697.05 * 0.5 = 348.525, so SHOP and RECORDS, 180 to either side and 300 wide, span about 18.5
  // to 318.5 and 378.5 to 678.5: both fit inside the panel with 60 between them.
  const float mid = size.x * 0.5f;
  GameObject& start = ui::button(p, {.name = "StartButton",
                                     .caption = "START",
                                     .at = {mid, -900.0f},
                                     .size = {340.0f, 130.0f},
                                     .onClick = [t = Ref<RunController>(&c)] {
                                       // StartRunning takes an argument, so callOnControl, which
                                       // binds operations without any, can't serve here. The
                                       // reference is still tested at the click, in case the
                                       // controller is gone.
                                       if (t) t->StartRunning(kPlainStartPoint);
                                     }});
  ui::button(p, {.name = "ShopButton",
                 .caption = "SHOP",
                 .at = {mid - 180.0f, -1060.0f},
                 .size = {300.0f, 100.0f},
                 .onClick = callOnControl(c, &RunController::OpenShop)});
  ui::button(p, {.name = "RecordsButton",
                 .caption = "RECORDS",
                 .at = {mid + 180.0f, -1060.0f},
                 .size = {300.0f, 100.0f},
                 .onClick = callOnControl(c, &RunController::ShowPersonalRecords)});
  ui::button(p, {.name = "HowToButton",
                 .caption = "?",
                 .at = {mid, -1180.0f},
                 .size = {100.0f, 100.0f},
                 .onClick =
                     [t = Ref<RunController>(&c)] {
                       // HowToPanel is read at the click, not captured now: infoPanels fills it
                       // only after this panel is built, so a copy taken here would be empty.
                       if (t) ui::openHelp(t->HowToPanel);
                     },
                 .sprite = "circle"});
  // Two invisible buttons in the top corners: the hidden coin sequence.
  ui::button(p, {.name = "SecretLeft",
                 .at = {60.0f, -60.0f},
                 .size = {110.0f, 110.0f},
                 .onClick = callOnControl(c, &RunController::addCoinyoo),
                 .colour = ui::kClear,
                 .sprite = ""});
  ui::button(p, {.name = "SecretRight",
                 .at = {size.x - 60.0f, -60.0f},
                 .size = {110.0f, 110.0f},
                 .onClick = callOnControl(c, &RunController::addCoinyoo2),
                 .colour = ui::kClear,
                 .sprite = ""});
  // Stored without ui::hidden, so the start panel is up as soon as the screen is built.
  c.StartPointPanel = p.ref();
  return start;
}

void pauseMenu(World& world, GameObject& canvas, RunController& c) {
  // The logo panel dims the whole screen behind the pause menu, so no tap reaches the run while
  // it is open (the game clock goes on during a pause).
  GameObject& logo = ui::stretched(canvas, {.name = "logoPanel"});
  // Unlike the start panel's shade, this image is left as a tap target. It is also created before
  // the panels below, so they are drawn over it and their buttons stay within reach.
  auto& backdrop = logo.addComponent<Image>();
  backdrop.color = {0.0f, 0.0f, 0.0f, 0.5f};
  ui::label(logo,
            {.name = "Logo", .text = "TOTTLE BEAR", .at = {360.0f, -300.0f}, .size = {620.0f, 200.0f}, .fontSize = 84});
  c.logoPanel = hidden(logo);

  // The back-score panel holds the score and, just below it, CONTINUE: resuming hides them
  // together. Placed as the fall places it.
  const Vec2 size{640.0f, 152.36f};
  GameObject& back = ui::panel(canvas, {.name = "BackScorePanel", .at = {320.0f, -673.28f}, .size = size});
  ui::centreAcross(back);
  c.scoreShareLabel = hidden(ui::label(
      back, {.name = "scoreShareLabel", .at = {size.x * 0.5f, -38.0f}, .size = {600.0f, 50.0f}, .fontSize = 30}));
  c.scoreShare = hidden(
      ui::label(back, {.name = "scoreShare", .at = {size.x * 0.5f, -100.0f}, .size = {600.0f, 70.0f}, .fontSize = 56}));
  // Centres an element of the panel's own size on it: (640, 152.36) * (0.5, -0.5) gives (320,
  // -76.18) from the top left corner.
  ui::element(back, {.name = "panel", .at = size * Vec2(0.5f, -0.5f), .size = size});
  c.BackScorePanel = hidden(back);

  // A child of the back-score panel, yet placed under its lower edge: the centre is at -152.36 -
  // 70 = -222.36, so the button's top, 50 higher, leaves a gap of 20. It is hidden in its own
  // right as well, so both it and the panel must be active for it to show.
  c.ContinueButton = hidden(ui::button(back, {.name = "ContinueButton",
                                              .caption = "CONTINUE",
                                              .at = {size.x * 0.5f, -size.y - 70.0f},
                                              .size = {300.0f, 100.0f},
                                              .onClick = callOnControl(c, &RunController::UnPaused)}));
  c.RestartPanel = hidden(ui::buttonPanel(canvas, {.name = "RestartPanel",
                                                   .buttonName = "RestartButton",
                                                   .caption = "RESTART",
                                                   .at = {360.0f, -950.0f},
                                                   .onClick = callOnControl(c, &RunController::RestartGame)}));
  // MENU and EXIT stand at the same spot, so whoever shows one should keep the other hidden.
  c.MainMenuPanel = hidden(
      ui::buttonPanel(canvas, {.name = "MainMenuPanel",
                               .buttonName = "MainMenuButton",
                               .caption = "MENU",
                               .at = {360.0f, -1070.0f},
                               .onClick = [ads = rewards::adsOnMainMenu(world), back = loadScene(world, kCustomScene)] {
                                 // The advert callback is made once, when the panel is built, and
                                 // runs ahead of the scene change.
                                 ads();
                                 back();
                               }}));
  c.ExitPanel = hidden(ui::buttonPanel(
      canvas, {.name = "ExitPanel",
               .buttonName = "ExitButton",
               .caption = "EXIT",
               .at = {360.0f, -1070.0f},
               .onClick = [ads = rewards::adsOnExit(world), exit = callOnControl(c, &RunController::ExitGame)] {
                 // Same order as for MENU. If the controller is gone, exit does nothing, but the
                 // advert callback still runs.
                 ads();
                 exit();
               }}));
  // No click handler is given here; buildInterface calls buildShareButtons once all the panels
  // exist.
  c.SharePanel = hidden(ui::buttonPanel(canvas, {.name = "SharePanel",
                                                 .buttonName = "ShareButton",
                                                 .at = {600.0f, -830.0f},
                                                 .size = {100.0f, 100.0f},
                                                 .sprite = "share"}));
  // PLAY calls ContinueGame, while CONTINUE above calls UnPaused: they are separate ways back into
  // the run and can't be swapped freely.
  c.playPanel = hidden(ui::buttonPanel(canvas, {.name = "playPanel",
                                                .buttonName = "PlayButton",
                                                .caption = "PLAY",
                                                .at = {360.0f, -640.0f},
                                                .onClick = callOnControl(c, &RunController::ContinueGame)}));
}

// The round icon buttons down the left edge, and the two in the bottom corners.
Ref<GameObject> iconButton(GameObject& canvas, const char* panel, const char* button, Vec2 at, const char* sprite,
                           std::function<void()> onClick) {
  // The reference returned is to the outer panel, not the button inside it, so showing or hiding
  // it takes the button along.
  return hidden(ui::buttonPanel(canvas, {.name = panel,
                                         .buttonName = button,
                                         .at = at,
                                         .size = {96.0f, 96.0f},
                                         .onClick = std::move(onClick),
                                         .sprite = sprite}));
}

void serviceButtons(World& world, GameObject& canvas, RunController& c) {
  // The left column steps down by 110 for buttons 96 high, which leaves 14 between neighbours.
  c.pausePanel = iconButton(canvas, "pausePanel", "PauseButton", {60.0f, -60.0f}, "pause",
                            callOnControl(c, &RunController::PauseGame));
  c.leaderPanel = iconButton(canvas, "leaderPanel", "LeaderboardButton", {60.0f, -170.0f}, "trophy",
                             callOnControl(c, &RunController::ShowLeaderboards));
  c.AchPanel = iconButton(canvas, "AchPanel", "AchievementsButton", {60.0f, -280.0f}, "star",
                          callOnControl(c, &RunController::ShowAchievements));
  // iconButton hides whatever it makes, so this one has to be switched on again.
  c.AchPanel->setActive(true);  // shown unless the leaderboard already loaded
  c.settingsButton = iconButton(canvas, "SettingsButton", "Button", {660.0f, -1210.0f}, "gear", {});
  // Goes to the same scene as MENU, but without the advert callback.
  c.backToCustomButton = iconButton(canvas, "BackToCustomButton", "Button", {60.0f, -1210.0f}, "arrowLeft",
                                    loadScene(world, kCustomScene));

  GameObject& hint = ui::panel(canvas, {.name = "leadTutPanel", .at = {360.0f, -640.0f}, .size = {600.0f, 320.0f}});
  ui::label(hint, {.name = "Text",
                   .text = "See how far the others run.",
                   .at = {300.0f, -110.0f},
                   .size = {540.0f, 140.0f},
                   .fontSize = 34});
  ui::button(hint, {.name = "DontShowButton",
                    .caption = "OK",
                    .at = {300.0f, -250.0f},
                    .size = {240.0f, 90.0f},
                    .onClick = callOnControl(c, &RunController::DontShowTutLead)});
  // OK runs DontShowTutLead on the controller; nothing in the button itself closes the hint.
  c.leadTutPanel = hidden(hint);
}

void infoPanels(GameObject& canvas, RunController& c) {
  c.HowToPanel = ui::helpPanel(canvas);

  c.NameInputPanel =
      hidden(ui::panel(canvas, {.name = "NameInputPanel", .at = {360.0f, -640.0f}, .size = {600.0f, 300.0f}}));
  // The close button's centre at -830 puts its lower edge at -875, 25 above the bottom of this 900
  // high panel. Change the height and the button must move with it.
  GameObject& records =
      ui::panel(canvas, {.name = "personalRecordPanel", .at = {360.0f, -640.0f}, .size = {640.0f, 900.0f}});
  ui::button(records, {.name = "CloseButton",
                       .caption = "CLOSE",
                       .at = {320.0f, -830.0f},
                       .size = {260.0f, 90.0f},
                       .onClick = callOnControl(c, &RunController::HidePersonalRecords)});
  c.personalRecordPanel = hidden(records);
  // Centred on the same point as DurationLabel in buildHud, and 90 high against its 60, so the two
  // should be moved together.
  c.DurationPanel =
      hidden(ui::panel(canvas, {.name = "DurationPanel", .at = {360.0f, -460.0f}, .size = {520.0f, 90.0f}}));
  // The start menu: a hint over the first touches of a walk, which lets them through to the run.
  GameObject& startMenu = ui::image(
      canvas,
      {.name = "StartMenu", .at = {360.0f, -640.0f}, .size = {600.0f, 200.0f}, .colour = {0.1f, 0.14f, 0.22f, 0.45f}});
  ui::label(startMenu, {.name = "Text",
                        .text = "LEFT, RIGHT, LEFT, RIGHT...",
                        .at = {300.0f, -100.0f},
                        .size = {560.0f, 160.0f},
                        .fontSize = 40});
  c.StartMenu = hidden(startMenu);
}

}  // namespace

// Binds a member function to a weakly held controller: the reference is looked up at each click,
// and a click after the controller is gone does nothing. buildHud uses it too, for instance with
// doJump for the first jump button.
std::function<void()> callOnControl(RunController& control, void (RunController::*operation)()) {
  return [t = Ref<RunController>(&control), operation] {
    if (RunController* c = t.get()) (c->*operation)();
  };
}

// The order sets what lies on top. The start panel is clear but takes taps, so the service buttons
// come after it to stay reachable; the pause menu comes after them, so its full-screen backdrop
// covers them. The START button is returned for buildInterface to pass on.
GameObject& buildPanels(World& world, GameObject& canvas, RunController& c) {
  GameObject& start = startPointPanel(canvas, c);
  serviceButtons(world, canvas, c);
  pauseMenu(world, canvas, c);
  infoPanels(canvas, c);
  buildShop(world, canvas, c);
  return start;
}

}  // namespace tb::scenes::run
