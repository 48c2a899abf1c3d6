// The run's phase: the lifecycle moves it, and the battle booleans that scenarios and the
// battle flow write by name are views of it.
#include "game/run/run_fixture.h"

namespace tb {
inline void PrintTo(RunPhase p, std::ostream* os) { *os << phaseName(p); }
}  // namespace tb

namespace tb::testing {
namespace {

class PhaseTest : public RunFixture {
 protected:
  // A battle boolean written and read by its registered name, as a scenario does.
  void write(const char* field, bool on) { bear().typeInfo().field(field)->set(bear(), Value(on)); }
  bool read(const char* field) { return std::get<bool>(bear().typeInfo().field(field)->get(bear())); }
  std::string flagsOn() {
    std::string on;
    for (const char* f : {"isBattleMode", "isBattleWaiting", "isBattleStart", "isBattleAllDie"})
      if (read(f)) on += std::string(on.empty() ? "" : " ") + f;
    return on;
  }
};

TEST_F(PhaseTest, ASingleRunGoesFromTheStartPointThroughTheCountdownToRunning) {
  openScene();
  EXPECT_EQ(bear().phase(), RunPhase::StartPoint);
  bear().StartRunning(0.0f);
  EXPECT_EQ(bear().phase(), RunPhase::Countdown);
  seconds(3.4f);
  EXPECT_EQ(bear().phase(), RunPhase::Countdown);
  seconds(0.2f);
  EXPECT_EQ(bear().phase(), RunPhase::Running);
  EXPECT_EQ(std::get<std::string>(bear().typeInfo().field("phase")->get(bear())), "Running");
}

TEST_F(PhaseTest, EachBattleBooleanWrittenByNameEntersItsPhaseAndOffLeavesIt) {
  struct Case {
    const char* field;
    RunPhase phase;
    const char* reads;  // the booleans that read true in that phase
  };
  const Case cases[] = {{"isBattleMode", RunPhase::BattleLobby, "isBattleMode"},
                        {"isBattleWaiting", RunPhase::BattleWaiting, "isBattleWaiting"},
                        {"isBattleStart", RunPhase::BattleRacing, "isBattleStart"}};
  openScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    write(c.field, true);
    EXPECT_EQ(bear().phase(), c.phase);
    EXPECT_EQ(flagsOn(), c.reads);
    EXPECT_TRUE(bear().inBattleState());
    write(c.field, false);
    EXPECT_EQ(bear().phase(), RunPhase::StartPoint) << "back to the single run's own phase";
    EXPECT_EQ(flagsOn(), "");
  }
}

TEST_F(PhaseTest, TheBattleFlowMovesFromPhaseToPhaseAndOnlyARaceCanEnd) {
  openScene();
  write("isBattleAllDie", true);
  EXPECT_EQ(flagsOn(), "") << "no race, nothing to end";

  bear().isMultiplayerMode = true;
  write("isBattleMode", true);
  bear().StartRunning(-25.0f);  // the room puts the bear on the line from the lobby
  frames(1);
  EXPECT_EQ(bear().phase(), RunPhase::BattleLobby) << "a battle start keeps the battle's phase";
  write("isBattleMode", false);  // ready: lobby off, waiting on
  write("isBattleWaiting", true);
  EXPECT_EQ(flagsOn(), "isBattleWaiting");
  write("isBattleWaiting", false);  // all ready: the race starts
  write("isBattleStart", true);
  write("isBattleMode", false);  // a boolean that is not on changes nothing
  EXPECT_EQ(bear().phase(), RunPhase::BattleRacing);
  write("isBattleAllDie", true);
  EXPECT_EQ(flagsOn(), "isBattleStart isBattleAllDie") << "the results are part of the race";
  write("isBattleStart", true);
  EXPECT_EQ(bear().phase(), RunPhase::BattleOver) << "the race is already on";

  write("isBattleMode", true);  // a rematch: back to the lobby
  EXPECT_EQ(flagsOn(), "isBattleMode");
  write("isBattleMode", false);  // leaving the room: the run that was started
  EXPECT_EQ(bear().phase(), RunPhase::Running);
}

}  // namespace
}  // namespace tb::testing
