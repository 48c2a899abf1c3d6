// What shows over the run during a battle never takes the taps meant for the bear: in the
// training race's lobby and race, a tap anywhere on the player list reaches a tap area.
#include "game/game_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycast.h"
#include "run/tap_area.h"

namespace tb::testing {
namespace {

class BattleTapsTest : public GameFixture {};

TEST_F(BattleTapsTest, ThePlayerListLetsTheTapsThroughToTheBear) {
  prefs().setString(keys::username, "Ann");
  prefs().setInt(keys::exeBattle, 2);
  runtime().start(4);
  frames(3);
  ASSERT_TRUE(bear().isBattleMode());
  if (GameObject* bonus = world().find("Canvas/DailyBonus")) bonus->setActive(false);  // a dialog of its own
  world().input().setScreenSize(720, 1280);
  GameObject* content = world().find("Canvas/panelInMultiGame/PlayerList/Viewport/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_FALSE(content->children().empty()) << "the trainee's row";
  for (const char* phase : {"lobby", "race"}) {
    SCOPED_TRACE(phase);
    if (std::string(phase) == "race") {
      bear().setPhase(RunPhase::BattleRacing);
      bear().StartBattle = true;
      bear().startBattleTimer = -1.5f;
      frames(2);
    }
    for (const auto& row : content->children()) {
      const Rect r = row->getComponent<RectTransform>()->screenRect();
      for (const float across : {0.1f, 0.5f}) {
        const std::vector<UiHit> hits = raycastAll(world(), {r.x + r.width * across, r.y + r.height * 0.5f});
        ASSERT_FALSE(hits.empty());
        EXPECT_NE(findHandler<PointerHandler>(hits.front().object), nullptr);
        EXPECT_NE(hits.front().object->getComponent<TapArea>(), nullptr)
            << "taken by " << hits.front().object->name() << " at " << across;
      }
    }
  }
}

}  // namespace
}  // namespace tb::testing
