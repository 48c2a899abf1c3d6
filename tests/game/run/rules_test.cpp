// The rules of a single run and of a battle, as a repeated foot meets them.
#include "game/run/run_fixture.h"
#include "platform/core/log.h"
#include "run/run_rules.h"

namespace tb::testing {
namespace {

class RulesTest : public RunFixture {
 protected:
  // 100 m into a run in `phase`, the left foot twice in a row.
  void repeatLeftFoot(RunPhase phase, bool offTheLine) {
    openScene();
    bear().setPhase(phase);
    bear().StartBattle = offTheLine;
    moveTo(100.0f);
    bear().TouchLeft();
    frames(10);
    bear().TouchLeft();
    frames(2);
  }
};

TEST_F(RulesTest, ARepeatedFootSlipsByTheRulesOfThePhase) {
  struct Case {
    const char* what;
    RunPhase phase;
    bool offTheLine;
    int slips;
    bool fallSequence;
    bool knockedDown;
  };
  const Case cases[] = {
      {"single run", RunPhase::Running, false, 1, true, false},
      {"lobby", RunPhase::BattleLobby, true, 0, false, false},
      {"waiting", RunPhase::BattleWaiting, true, 0, false, false},
      {"race, still on the line", RunPhase::BattleRacing, false, 0, false, false},
      {"race, running: a knock-down, not the end of the run", RunPhase::BattleRacing, true, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    repeatLeftFoot(c.phase, c.offTheLine);
    EXPECT_EQ(bear().slipTime, c.slips);
    EXPECT_EQ(bear().exeDie > 0 && !bear().isBattleDie, c.fallSequence);
    EXPECT_EQ(bear().isBattleDie, c.knockedDown);
  }
}

TEST_F(RulesTest, WithoutBattleRulesABattleKeepsTheSingleRunsRulesAndSaysSoOnce) {
  LogBook book;
  world().provide<BattleRules>(nullptr);
  repeatLeftFoot(RunPhase::BattleRacing, true);
  EXPECT_GT(bear().exeDie, 0) << "the single run's fall";
  EXPECT_EQ(book.countContaining("No BattleRules"), 1);
}

}  // namespace
}  // namespace tb::testing
