// Which run controller the run scene's bear carries: the player's choice in the settings panel,
// replaced for a launch by the setting run.controller.
#include "game/game_fixture.h"
#include "platform/ui/toggle.h"
#include "profile/main_menu_script.h"
#include "run/touch_control2.h"
#include "scenes/scene_catalog.h"

namespace tb::testing {
namespace {

struct ChoiceCase {
  const char* name;
  int storedChoice;     // keys::runController before the launch; 0: none
  const char* setting;  // the launch's run.controller; null: not given
  bool second;          // the bear carries TouchControl2
};

class RunControllerChoice : public GameFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RunControllerChoice, PicksTheBearsController) {
  const ChoiceCase& c = GetParam();
  if (c.storedChoice) prefs().setInt(keys::runController, c.storedChoice);
  if (c.setting) launchSettings = {std::string("run.controller = ") + c.setting};
  relaunch();
  runtime().start(scenes::kRunScene);
  frames(1);
  GameObject* bear = world().findWithTag("Player");
  ASSERT_NE(bear, nullptr);
  EXPECT_EQ(bear->getComponent<TouchControl2>() != nullptr, c.second);
  EXPECT_EQ(bear->getComponent<TouchControl>() != nullptr, !c.second);
  // The first form's screen has its two tap areas, the second form's none.
  EXPECT_EQ(world().find("Canvas/TouchLeft") != nullptr, !c.second);
  EXPECT_EQ(world().find("Canvas/TouchRight") != nullptr, !c.second);
}

INSTANTIATE_TEST_SUITE_P(Choices, RunControllerChoice,
                         ::testing::Values(ChoiceCase{"Default", 0, nullptr, false},
                                           ChoiceCase{"ChosenInThePanel", 2, nullptr, true},
                                           ChoiceCase{"SettingTwo", 0, "2", true},
                                           ChoiceCase{"SettingOneOverThePanel", 2, "1", false},
                                           ChoiceCase{"SettingOutOfRangeIsIgnored", 2, "3", true},
                                           ChoiceCase{"SettingNotANumberIsIgnored", 0, "touch", false},
                                           ChoiceCase{"UnknownStoredChoice", 7, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunControllerSetting, IsKnownWithItsDefault) {
  Settings s;
  EXPECT_EQ(s.get("run.controller"), "1");
  EXPECT_FALSE(s.given("run.controller"));
}

class SettingsPanelChoice : public GameFixture {
 protected:
  // The menu with its settings panel open (the panel's switches bind when it first shows).
  Toggle& openSwitch(const std::string& name = "TouchSteps") {
    runtime().start(scenes::kMainMenuScene);
    frames(2);
    MainMenuScript* script = nullptr;
    world().forEachObject([&](GameObject& o) {
      if (!script) script = o.getComponent<MainMenuScript>();
    });
    EXPECT_NE(script, nullptr);
    script->ShowSettingPanel();
    frames(1);
    GameObject* row = world().find("Canvas/SettingPanel/" + name);
    EXPECT_NE(row, nullptr);
    return *row->getComponent<Toggle>();
  }
};

// The ghost switch is on while ghosts race (absent preference), and off writes ghostsOff.
TEST_F(SettingsPanelChoice, TheGhostSwitchTurnsTheGhostOffAndOn) {
  Toggle& toggle = openSwitch("Ghosts");
  EXPECT_TRUE(toggle.isOn());
  toggle.setIsOn(false);
  EXPECT_EQ(prefs().getInt(keys::ghostsOff), 1);
  toggle.setIsOn(true);
  EXPECT_EQ(prefs().getInt(keys::ghostsOff), 0);
  prefs().setInt(keys::ghostsOff, 1);
  EXPECT_FALSE(openSwitch("Ghosts").isOn());
}

TEST_F(SettingsPanelChoice, TheTouchStepsSwitchWritesTheChoice) {
  Toggle& toggle = openSwitch();
  EXPECT_FALSE(toggle.isOn());
  toggle.setIsOn(true);
  EXPECT_EQ(prefs().getInt(keys::runController), 2);
  toggle.setIsOn(false);
  EXPECT_EQ(prefs().getInt(keys::runController), 1);
  // Shown as stored when the menu opens again.
  prefs().setInt(keys::runController, 2);
  EXPECT_TRUE(openSwitch().isOn());
}

}  // namespace
}  // namespace tb::testing
