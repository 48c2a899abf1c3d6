// The main menu's panels: settings, personal records, the welcome bonus, the choice between
// this device's save and the cloud's, and the diagnostic text.
#include <string>

#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "profile/main_menu_script.h"
#include "profile/save_record.h"
#include "profile/setting_script.h"
#include "scenes/common/escape_closes.h"
#include "scenes/common/switch_knob.h"
#include "scenes/common/ui_kit.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/rewards/reward_parts.h"

namespace tb::scenes::menu {

namespace {

using ui::kDark;
// The warm off-white the four cards share; at 0.98 alpha a trace of the menu behind still shows.
constexpr Vec4 kCard{1.0f, 0.98f, 0.94f, 0.98f};

// Anchors the card to the middle of the canvas and lays its children out from the top-left corner,
// with y running down as negative numbers. The title follows the width: on a 600 wide card it is
// centred at x 300 and is 540 wide, which leaves 30 at each side.
GameObject& card(GameObject& canvas, const char* name, const char* title, Vec2 size) {
  GameObject& c = ui::panel(canvas, {.name = name, .size = size, .anchor = {0.5f, 0.5f}, .colour = kCard});
  ui::label(c, {.name = "Title",
                .text = title,
                .at = {size.x * 0.5f, -60},
                .size = {size.x - 60, 70},
                .fontSize = 46,
                .colour = kDark});
  return c;
}

// Escape closes the card as its close button does.
void closesOnEscape(GameObject& card, GameObject& closeButton) {
  // Takes the Button component from the object, so the object passed in must already carry one.
  // The callers build the button in the argument itself, so it exists by the time this line runs.
  card.addComponent<EscapeCloses>().close = Ref<Button>(closeButton.getComponent<Button>());
}

// A switch: a grey pill with its knob at the left when off, green with the knob at the right when on.
Ref<Toggle> settingRow(GameObject& panel, const char* name, const char* text, float y) {
  // Label and switch share the row's y: the text box runs from x 50 to 350 and the switch from 410
  // to 530, so on a 600 wide card they cannot touch.
  ui::label(panel, {.name = std::string(name) + "Label",
                    .text = text,
                    .at = {200, y},
                    .size = {300, 60},
                    .fontSize = 34,
                    .alignment = TextAnchor::MiddleLeft,
                    .colour = kDark});
  GameObject& sw = ui::image(panel, {.name = name,
                                     .at = {470, y},
                                     .size = {120, 60},
                                     .sprite = "pill",
                                     .colour = {0.75f, 0.75f, 0.78f, 1},
                                     .catchesTaps = true});
  // A child of the grey pill, so its position is measured inside it: {60, -30} is the middle of
  // 120 by 60, and at the same size the green covers the grey completely.
  GameObject& on = ui::image(
      sw, {.name = "On", .at = {60, -30}, .size = {120, 60}, .sprite = "pill", .colour = {0.36f, 0.78f, 0.36f, 1}});
  // Over the green pill, at the right end while on and the left end while off.
  GameObject& knob =
      ui::image(sw, {.name = "Knob", .at = {90, -30}, .size = {50, 50}, .sprite = "circle", .colour = {1, 1, 1, 1}});
  knob.addComponent<SwitchKnob>();
  auto& toggle = sw.addComponent<Toggle>();
  // The toggle marks its state with the green pill; the grey one belongs to the switch object
  // itself and stays underneath.
  toggle.graphic = Ref<Component>(on.getComponent<Image>());
  return Ref<Toggle>(&toggle);
}

// Fills a settingScript on the card with one toggle for each row, then leaves the hidden card's
// reference in the menu. The world is needed only for the ad listener on the exit button.
void settings(World& world, GameObject& canvas, MainMenuScript& menu) {
  // Six switch rows 90 apart, then the exit and close buttons under them.
  GameObject& panel = card(canvas, "SettingPanel", "SETTINGS", {600, 920});
  auto& s = panel.addComponent<settingScript>();
  s.soundCoin = settingRow(panel, "SoundCoin", "Coin sound", -170);
  s.soundStep = settingRow(panel, "SoundStep", "Step sound", -260);
  s.music = settingRow(panel, "Music", "Music", -350);
  s.vibration = settingRow(panel, "Vibration", "Vibration", -440);
  s.touchSteps = settingRow(panel, "TouchSteps", "Steps by touch", -530);
  s.ghosts = settingRow(panel, "Ghosts", "Ghost race", -620);
  // The last row ends at -650. Exit covers -685 to -775 and close -805 to -885 on a card 920 high,
  // so a seventh row at the same spacing would run into the exit button unless the card grows.
  GameObject& exit = ui::button(panel, {.name = "ExitButton",
                                        .caption = "EXIT GAME",
                                        .at = {300, -730},
                                        .size = {320, 90},
                                        .colour = {0.92f, 0.42f, 0.36f, 1}});
  // Captures a Ref instead of a plain reference, because ExitGame needs a live object: if the
  // button is gone when the callback runs, get() gives null and the call is skipped.
  exit.getComponent<Button>()->onClick.addListener(boundTo(menu, [e = exit.ref()](MainMenuScript& m) {
    if (GameObject* o = e.get()) m.ExitGame(*o);
  }));
  // A second listener on the same button, added beside the menu's own and not in place of it.
  exit.getComponent<Button>()->onClick.addListener(rewards::adsOnExit(world));
  closesOnEscape(panel, ui::button(panel, {.name = "CloseButton",
                                           .caption = "CLOSE",
                                           .at = {300, -845},
                                           .size = {260, 80},
                                           .onClick = boundTo(menu, &MainMenuScript::ShowSettingPanel)}));
  menu.settingPanel = ui::hidden(panel);
}

// Makes one label for each distance in kRecordMetres, named "R" plus the metres, so 100 would give
// "R100". The labels get no text here, so the name is what tells them apart.
void records(GameObject& canvas, MainMenuScript& menu) {
  GameObject& panel = card(canvas, "PersonalRecord", "PERSONAL BEST", {600, 860});
  float y = -150;
  for (int metres : save_record::kRecordMetres) {
    ui::label(
        panel,
        {.name = "R" + std::to_string(metres), .at = {300, y}, .size = {480, 60}, .fontSize = 34, .colour = kDark});
    // Row n, counted from zero, sits at -150 - 72n. Eight rows stay clear of the close button,
    // whose top edge is at -750; a ninth would be centred at -726 and reach down to -756.
    y -= 72;
  }
  closesOnEscape(panel, ui::button(panel, {.name = "CloseButton",
                                           .caption = "CLOSE",
                                           .at = {300, -790},
                                           .size = {260, 80},
                                           .onClick = boundTo(menu, &MainMenuScript::ShowHidePersonalRecord)}));
  menu.PersonalRecord = ui::hidden(panel);
}

void welcome(GameObject& canvas, MainMenuScript& menu) {
  GameObject& panel = card(canvas, "WelcomeBonus", "WELCOME!", {600, 460});
  ui::label(panel, {.name = "Text",
                    .text = "Your coins and records came with you.\nA welcome chest is waiting!",
                    .at = {300, -200},
                    .size = {540, 160},
                    .fontSize = 32,
                    .colour = kDark});
  // The card's only button, so OK and Escape both end in hideWelcomeBonus.
  closesOnEscape(panel, ui::button(panel, {.name = "OkButton",
                                           .caption = "OK",
                                           .at = {300, -375},
                                           .size = {240, 90},
                                           .onClick = boundTo(menu, &MainMenuScript::hideWelcomeBonus)}));
  menu.WelcomeBonus = ui::hidden(panel);
}

// The one card that hands no button to closesOnEscape: each button here keeps one save over the
// other, so neither can stand for simply closing the card.
void choice(GameObject& canvas, MainMenuScript& menu) {
  GameObject& panel = card(canvas, "PanelSyncCloud", "TWO SAVES", {620, 500});
  ui::label(panel, {.name = "Text",
                    .text = "This device and the cloud hold different progress.\nWhich one do you keep?",
                    .at = {310, -200},
                    .size = {560, 160},
                    .fontSize = 30,
                    .colour = kDark});
  // The two buttons cover x 30 to 290 and 330 to 590 on a card 620 wide, an even 30 at the edges
  // and 40 between them.
  ui::button(panel, {.name = "LocalButton",
                     .caption = "THIS DEVICE",
                     .at = {160, -400},
                     .size = {260, 100},
                     .onClick = boundTo(menu, &MainMenuScript::selectLocalSave),
                     .fontSize = 30});
  ui::button(panel, {.name = "CloudButton",
                     .caption = "CLOUD",
                     .at = {460, -400},
                     .size = {260, 100},
                     .onClick = boundTo(menu, &MainMenuScript::selectCloudSave),
                     .fontSize = 30});
  menu.panelSyncCloud = ui::hidden(panel);
}

}  // namespace

void buildPanels(World& world, GameObject& canvas, MainMenuScript& menu) {
  settings(world, canvas, menu);
  records(canvas, menu);
  welcome(canvas, menu);
  choice(canvas, menu);
  // Centred on the canvas with its text starting at the upper left; 680 wide leaves 20 at each
  // side of the 720 reference width.
  GameObject& data = ui::label(canvas, {.name = "Data",
                                        .size = {680, 400},
                                        .anchor = {0.5f, 0.5f},
                                        .fontSize = 22,
                                        .alignment = TextAnchor::UpperLeft,
                                        .colour = kDark});
  menu.data = ui::hidden(data);
  // Looked up by its full path. If no such object exists, PanelLoading keeps the value it had.
  if (GameObject* loading = world.find("PlayGames/Overlay/PanelLoading")) menu.PanelLoading = loading->ref();
}

}  // namespace tb::scenes::menu
