// What the run screen shows a player and what it keeps for a developer.
#include "game/game_fixture.h"
#include "platform/ui/text.h"
#include "scenes/scene_catalog.h"

namespace tb::testing {
namespace {

class RunScreen : public GameFixture {};

// The run's debug line ("DIE" and the like) is out of sight unless "debug.log_text" is 1.
TEST_F(RunScreen, TheDebugLineShowsOnlyWhenADeveloperAsks) {
  for (const char* setting : {"", "debug.log_text=0", "debug.log_text=1"}) {
    SCOPED_TRACE(setting);
    launchSettings.clear();
    if (*setting) launchSettings.push_back(setting);
    relaunch();
    runtime().start(scenes::kRunScene);
    frames(2);
    EXPECT_EQ(active("Canvas/LogText"), std::string(setting) == "debug.log_text=1");
    EXPECT_TRUE(bear().LogText) << "the run still writes to it";
  }
}

}  // namespace
}  // namespace tb::testing
