// What shows over the run during a battle takes only the taps meant for it: in the training
// race's lobby and race a tap on the player list reaches the bear's tap areas, and a room's
// dialog takes its own taps over the battle panel.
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

TEST_F(BattleTapsTest, TheRoomsDialogsLieOverTheBattlePanel) {
  prefs().setString(keys::username, "Ann");
  prefs().setInt(keys::exeBattle, 2);
  runtime().start(4);
  frames(3);
  world().input().setScreenSize(720, 1280);
  TouchControl& c = bear();
  c.BattlePlayerCount = 2;
  c.isBattleAllInStartPoint = true;
  frames(2);
  ASSERT_TRUE(world().find("Canvas/BattleUIPanel/Ready")->activeInHierarchy());
  // The owner changed the room while this player was ready: the notice over the ready button.
  GameObject* notice = world().find("Canvas/roomSettingChanged");
  ASSERT_NE(notice, nullptr);
  notice->setActive(true);
  GameObject* ok = world().find("Canvas/roomSettingChanged/Card/OkButton");
  ASSERT_NE(ok, nullptr);
  const Rect r = ok->getComponent<RectTransform>()->screenRect();
  const std::vector<UiHit> hits = raycastAll(world(), r.center());
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().object, ok) << "taken by " << hits.front().object->name();
}

}  // namespace
}  // namespace tb::testing
