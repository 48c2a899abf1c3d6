// Items a client uses on its own bear: the turbo's burst and braking, the shield's twenty seconds.
#include "battle/items/battle_items.h"
#include "game/battle/battle_stage_fixture.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

class OwnItemsTest : public BattleStageFixture {
 protected:
  BattleItems& items() { return *manager().getComponent<BattleItems>(); }
  void openItems() {
    openScene();
    manager().setActive(true);
    startRace();
    frames(1);
  }
};

TEST_F(OwnItemsTest, TurboBurstsTo150ThenBrakesBy40ASecond) {
  openItems();
  items().UseItem(BattleItems::Turbo);
  EXPECT_TRUE(bear().isTurbo);
  EXPECT_FLOAT_EQ(bear().speedContainer, 150.0f);
  EXPECT_GT(bear().SupersonicCounter, bear().SupersonicTriggerTime);  // the boost comes on
  // Braking starts after a second and takes at most 150 / 40 s more (the run slows it too).
  int frame = 0;
  while (bear().isTurbo && frame < 300) {
    frames(1);
    ++frame;
  }
  EXPECT_GE(frame, 60);
  EXPECT_LE(frame, 285);
  EXPECT_FALSE(bear().isTurbo);
  EXPECT_TRUE(bear().cantDie);  // two seconds in which it cannot fall follow
  seconds(2.1f);
  EXPECT_FALSE(bear().cantDie);
}

TEST_F(OwnItemsTest, AShieldLastsTwentySecondsAndCountsDown) {
  openItems();
  items().UseItem(BattleItems::Shield);
  frames(2);
  EXPECT_TRUE(bear().shielded);
  EXPECT_TRUE(items().shielded);
  GameObject* wave = bear().gameObject().find("ShockWave");
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(wave->activeSelf());
  const float first = std::stof(widgets::textOf(wave->find("TextText")->ref()));
  EXPECT_GT(first, 19.9f);
  EXPECT_LT(first, 20.0f);
  seconds(19.8f);
  EXPECT_TRUE(bear().shielded);
  seconds(0.3f);
  EXPECT_FALSE(bear().shielded);
  EXPECT_FALSE(items().shielded);
  EXPECT_FALSE(wave->activeSelf());
  EXPECT_EQ(widgets::textOf(wave->find("TextText")->ref()), "0.00");
}

TEST_F(OwnItemsTest, AShieldBlocksATrapAndANewShieldStartsOver) {
  openItems();
  bear().Istraped();
  EXPECT_TRUE(bear().trapped);  // unshielded: held
  seconds(2.1f);
  EXPECT_FALSE(bear().trapped);

  items().UseItem(BattleItems::Shield);
  seconds(15.0f);
  items().UseItem(BattleItems::Shield);  // the second one's twenty seconds stand
  seconds(10.0f);
  EXPECT_TRUE(bear().shielded);
  bear().Istraped();
  EXPECT_FALSE(bear().trapped);
  seconds(10.1f);
  EXPECT_FALSE(bear().shielded);
}

}  // namespace
}  // namespace tb::testing
