// The menus and panels over the run: the start point, pause and its back-score panel, restart,
// exit, share, logo, main menu, how-to, name input, the game-services buttons and hint, the
// personal records, the in-run shop and the hidden coin buttons.
#include <functional>

#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_catalog.h"

namespace tb::scenes::run {

namespace {

using ui::hidden;

std::function<void()> loadScene(World& world, int buildIndex) {
  return [&world, buildIndex] { world.loadScene(buildIndex); };
}

// A panel holding one button, so the panel is what the run controller shows and hides.
Ref<GameObject> buttonPanel(World& world, GameObject& canvas, const char* panelName, const char* buttonName,
                            const char* caption, Vec2 at, std::function<void()> onClick, const char* sprite = "button",
                            Vec2 size = {300.0f, 100.0f}) {
  GameObject& holder = ui::element(world, canvas, panelName, at, size);
  ui::button(world, holder, buttonName, caption, size * Vec2(0.5f, -0.5f), size, std::move(onClick), ui::kButton,
             sprite);
  return hidden(holder);
}

GameObject& startPointPanel(World& world, GameObject& canvas, TouchControl& c) {
  const Vec2 size{697.05f, 1308.7f};
  GameObject& p = ui::panel(world, canvas, "StartPointPanel", {325.48f, -642.0f}, size, {0.1f, 0.14f, 0.22f, 0.55f});
  const float mid = size.x * 0.5f;
  GameObject& start =
      ui::button(world, p, "StartButton", "START", {mid, -900.0f}, {340.0f, 130.0f}, [t = Ref<TouchControl>(&c)] {
        if (t) t->StartRunning(kPlainStartPoint);
      });
  ui::button(world, p, "ShopButton", "SHOP", {mid - 180.0f, -1060.0f}, {300.0f, 100.0f},
             callOnControl(c, &TouchControl::OpenShop));
  ui::button(world, p, "RecordsButton", "RECORDS", {mid + 180.0f, -1060.0f}, {300.0f, 100.0f},
             callOnControl(c, &TouchControl::ShowPersonalRecords));
  ui::button(
      world, p, "HowToButton", "?", {mid, -1180.0f}, {100.0f, 100.0f},
      [t = Ref<TouchControl>(&c)] {
        if (t) widgets::show(t->HowToPanel, true);
      },
      ui::kButton, "circle");
  // Two invisible buttons in the top corners: the hidden coin sequence.
  ui::button(world, p, "SecretLeft", "", {60.0f, -60.0f}, {110.0f, 110.0f}, callOnControl(c, &TouchControl::addCoinyoo),
             ui::kClear, "");
  ui::button(world, p, "SecretRight", "", {size.x - 60.0f, -60.0f}, {110.0f, 110.0f},
             callOnControl(c, &TouchControl::addCoinyoo2), ui::kClear, "");
  c.StartPointPanel = p.ref();
  return start;
}

void pauseMenu(World& world, GameObject& canvas, TouchControl& c) {
  // The logo panel dims the whole screen behind the pause menu, so no tap reaches the run while
  // it is open (the game clock goes on during a pause).
  GameObject& logo = ui::stretched(world, canvas, "logoPanel");
  auto& backdrop = logo.addComponent<Image>();
  backdrop.color = {0.0f, 0.0f, 0.0f, 0.5f};
  ui::label(world, logo, "Logo", "TOTTLE BEAR", {360.0f, -300.0f}, {620.0f, 200.0f}, 84);
  c.logoPanel = hidden(logo);

  const Vec2 size{640.0f, 152.36f};
  GameObject& back = ui::panel(world, canvas, "BackScorePanel", {320.0f, -673.28f}, size);
  c.scoreShareLabel =
      hidden(ui::label(world, back, "scoreShareLabel", "", {size.x * 0.5f, -38.0f}, {600.0f, 50.0f}, 30));
  c.scoreShare = hidden(ui::label(world, back, "scoreShare", "", {size.x * 0.5f, -100.0f}, {600.0f, 70.0f}, 56));
  ui::element(world, back, "panel", size * Vec2(0.5f, -0.5f), size);
  c.BackScorePanel = hidden(back);

  GameObject& cont = ui::button(world, canvas, "ContinueButton", "CONTINUE", {360.0f, -830.0f}, {300.0f, 100.0f},
                                callOnControl(c, &TouchControl::UnPaused));
  c.ContinueButton = hidden(cont);
  c.RestartPanel = buttonPanel(world, canvas, "RestartPanel", "RestartButton", "RESTART", {360.0f, -950.0f},
                               callOnControl(c, &TouchControl::RestartGame));
  c.MainMenuPanel = buttonPanel(world, canvas, "MainMenuPanel", "MainMenuButton", "MENU", {360.0f, -1070.0f},
                                loadScene(world, kCustomScene));
  c.ExitPanel = buttonPanel(world, canvas, "ExitPanel", "ExitButton", "EXIT", {360.0f, -1070.0f},
                            callOnControl(c, &TouchControl::ExitGame));
  c.SharePanel =
      buttonPanel(world, canvas, "SharePanel", "ShareButton", "", {600.0f, -830.0f}, {}, "share", {100.0f, 100.0f});
  c.playPanel = buttonPanel(world, canvas, "playPanel", "PlayButton", "PLAY", {360.0f, -640.0f},
                            callOnControl(c, &TouchControl::ContinueGame));
}

void serviceButtons(World& world, GameObject& canvas, TouchControl& c) {
  c.pausePanel = buttonPanel(world, canvas, "pausePanel", "PauseButton", "", {60.0f, -60.0f},
                             callOnControl(c, &TouchControl::PauseGame), "pause", {96.0f, 96.0f});
  c.leaderPanel = buttonPanel(world, canvas, "leaderPanel", "LeaderboardButton", "", {60.0f, -170.0f},
                              callOnControl(c, &TouchControl::ShowLeaderboards), "trophy", {96.0f, 96.0f});
  c.AchPanel = buttonPanel(world, canvas, "AchPanel", "AchievementsButton", "", {60.0f, -280.0f},
                           callOnControl(c, &TouchControl::ShowAchievements), "star", {96.0f, 96.0f});
  c.AchPanel->setActive(true);  // shown unless the leaderboard already loaded
  c.settingsButton =
      buttonPanel(world, canvas, "SettingsButton", "Button", "", {660.0f, -1210.0f}, {}, "gear", {96.0f, 96.0f});
  c.backToCustomButton = buttonPanel(world, canvas, "BackToCustomButton", "Button", "", {60.0f, -1210.0f},
                                     loadScene(world, kCustomScene), "arrowLeft", {96.0f, 96.0f});

  GameObject& hint = ui::panel(world, canvas, "leadTutPanel", {360.0f, -640.0f}, {600.0f, 320.0f});
  ui::label(world, hint, "Text", "See how far the others run.", {300.0f, -110.0f}, {540.0f, 140.0f}, 34);
  ui::button(world, hint, "DontShowButton", "OK", {300.0f, -250.0f}, {240.0f, 90.0f},
             callOnControl(c, &TouchControl::DontShowTutLead));
  c.leadTutPanel = hidden(hint);
}

void infoPanels(World& world, GameObject& canvas, TouchControl& c) {
  GameObject& howTo = ui::panel(world, canvas, "HowToPanel", {360.0f, -640.0f}, {640.0f, 700.0f});
  ui::label(world, howTo, "Text",
            "Tap the left and the right half of the screen in turn.\nNever step twice with the same foot!",
            {320.0f, -300.0f}, {580.0f, 400.0f}, 36);
  ui::button(world, howTo, "CloseButton", "CLOSE", {320.0f, -610.0f}, {260.0f, 90.0f}, [h = howTo.ref()] {
    if (h) h->setActive(false);
  });
  c.HowToPanel = hidden(howTo);

  c.NameInputPanel = hidden(ui::panel(world, canvas, "NameInputPanel", {360.0f, -640.0f}, {600.0f, 300.0f}));
  GameObject& records = ui::panel(world, canvas, "personalRecordPanel", {360.0f, -640.0f}, {640.0f, 900.0f});
  ui::button(world, records, "CloseButton", "CLOSE", {320.0f, -830.0f}, {260.0f, 90.0f},
             callOnControl(c, &TouchControl::HidePersonalRecords));
  c.personalRecordPanel = hidden(records);
  c.DurationPanel = hidden(ui::panel(world, canvas, "DurationPanel", {360.0f, -460.0f}, {520.0f, 90.0f}));
  c.StartMenu = hidden(ui::panel(world, canvas, "StartMenu", {360.0f, -640.0f}, {600.0f, 600.0f}));

  // The in-run shop fills the screen when open; its contents come with the shop.
  GameObject& shop = ui::stretched(world, canvas, "ShopCanvas");
  auto& background = shop.addComponent<Image>();
  background.color = {0.08f, 0.1f, 0.16f, 0.96f};
  ui::button(world, shop, "CloseShopButton", "CLOSE", {360.0f, -1180.0f}, {260.0f, 90.0f},
             callOnControl(c, &TouchControl::CloseShop));
  c.ShopCanvas = hidden(shop);
}

}  // namespace

std::function<void()> callOnControl(TouchControl& control, void (TouchControl::*operation)()) {
  return [t = Ref<TouchControl>(&control), operation] {
    if (TouchControl* c = t.get()) (c->*operation)();
  };
}

GameObject& buildPanels(World& world, GameObject& canvas, TouchControl& c) {
  GameObject& start = startPointPanel(world, canvas, c);
  serviceButtons(world, canvas, c);
  pauseMenu(world, canvas, c);
  infoPanels(world, canvas, c);
  return start;
}

}  // namespace tb::scenes::run
