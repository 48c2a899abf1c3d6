// The speed bar shows the first `level` children and keeps "sp" and "sp2"; a segment already in
// its state is left alone (no disable and enable again on every fixed step).
#include "run/speed_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace tb::testing {
namespace {

// Counts how often its segment is switched on and off.
struct Switches : Behaviour<Switches> {
  static constexpr std::string_view kTypeName = "Switches";
  int enables = 0;
  int disables = 0;
  void onEnable() override { ++enables; }
  void onDisable() override { ++disables; }
};

class SpeedBarTest : public ::testing::Test {
 protected:
  SpeedBarTest() {
    bar = &world.createObject("SpeedBar");
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8", "sp", "sp2"})
      switches.push_back(&world.createObject(name, bar).addComponent<Switches>());
  }

  std::string shown() const {
    std::string out;
    for (const auto& child : bar->children()) out += child->activeSelf() ? '#' : '.';
    return out;
  }
  int switchesSoFar() const {
    int n = 0;
    for (const Switches* s : switches) n += s->enables + s->disables;
    return n;
  }

  World world;
  GameObject* bar = nullptr;
  std::vector<Switches*> switches;
};

TEST_F(SpeedBarTest, ShowsTheLevelAndSwitchesOnlyWhatChanges) {
  struct Case {
    int level;
    const char* shown;  // the ten children: eight segments, then sp and sp2
    int switched;       // segments switched on or off by this call
  };
  const Case cases[]{
      {8, "##########", 0},  // all shown already
      {8, "##########", 0},  // the same level again
      {3, "###.....##", 5}, {3, "###.....##", 0}, {0, "........##", 3},  {-2, "........##", 0},
      {5, "#####...##", 5}, {9, "##########", 3}, {12, "##########", 0}, {1, "#.......##", 7},
  };
  const int created = switchesSoFar();
  int before = created;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    showSpeedBarLevel(bar, c.level);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(switchesSoFar() - before, c.switched);
    before = switchesSoFar();
  }
}

TEST_F(SpeedBarTest, KeptPartsStayOffWhenSwitchedOffAboveTheLevel) {
  bar->find("sp")->setActive(false);
  showSpeedBarLevel(bar, 4);
  EXPECT_EQ(shown(), "####.....#") << "sp is left as it is";
  showSpeedBarLevel(bar, 9);
  EXPECT_EQ(shown(), "##########") << "a level reaching it shows it";
  showSpeedBarLevel(nullptr, 3);  // no bar: nothing to do
}

}  // namespace
}  // namespace tb::testing
