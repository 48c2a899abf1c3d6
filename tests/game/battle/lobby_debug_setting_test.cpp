// The debug setting that puts a lobby controller into the main menu.
#include "battle/lobby/bot_system_controller.h"
#include "battle/lobby/game_lobby.h"
#include "game/game_fixture.h"
#include "scenes/scene_catalog.h"

namespace tb::testing {
namespace {

// One launch of the game: the text given to the setting and which of the two controllers the menu
// should then hold. When both flags are false, no holder object may exist at all.
struct SettingCase {
  const char* name;
  const char* value;  // null: not given
  bool lobby, bot;
};

class LobbyDebugSetting : public GameFixture, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(LobbyDebugSetting, PutsTheNamedControllerInTheMenu) {
  const SettingCase& c = GetParam();
  // A null value leaves the launch settings alone, so that case checks the default menu. The
  // setting is in place before the relaunch and the menu's start.
  if (c.value) launchSettings = {std::string("debug.lobby_controller = ") + c.value};
  relaunch();
  runtime().start(scenes::kMainMenuScene);
  frames(2);
  GameObject* holder = world().findByName("LobbyController");
  EXPECT_EQ(holder != nullptr, c.lobby || c.bot);
  // The null check on the holder comes first, so a menu without one compares as false instead of
  // being dereferenced.
  EXPECT_EQ(holder && holder->getComponent<GameLobby>(), c.lobby);
  EXPECT_EQ(holder && holder->getComponent<botSystemController>(), c.bot);
}

INSTANTIATE_TEST_SUITE_P(Values, LobbyDebugSetting,
                         ::testing::Values(SettingCase{"NotGiven", nullptr, false, false},
                                           SettingCase{"GameLobby", "GameLobby", true, false},
                                           SettingCase{"BotSystem", "botSystemController", false, true},
                                           SettingCase{"Unknown", "RoomController", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::testing
