// The master's pick-ups: a row of all five every 200 m from the start, each row in another order
// than the one before.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "battle/items/battle_items.h"
#include "game/battle/net_battle_fixture.h"

namespace tb::testing {
namespace {

class PickupLayoutTest : public NetBattleFixture {
 protected:
  // Pick-ups by row (z / 200), each row's names by lane (x).
  std::map<int, std::map<float, std::string>> layout(BattleGame& g) {
    std::map<int, std::map<float, std::string>> rows;
    for (GameObject* o : g.world().findAllWithTag(battle::kItemTag)) {
      const Vec3 p = o->transform().position();
      EXPECT_FLOAT_EQ(p.y, 1.7f);
      rows[static_cast<int>(p.z / 200.0f)][p.x] = o->name();
    }
    return rows;
  }
};

TEST_F(PickupLayoutTest, RowsEveryTwoHundredMetresInChangingOrders) {
  BattleGame& master = addGame("Ann");
  meet({&master});
  auto& items = *master.world().findByName(battle::kNetworkManager)->getComponent<BattleItems>();
  struct Case {
    float distance;
    std::size_t rows;
  };
  for (const Case c : {Case{200.0f, 0}, Case{201.0f, 1}, Case{399.0f, 1}, Case{1000.0f, 5}}) {
    SCOPED_TRACE(c.distance);
    master.bear().finnishKM = c.distance;
    std::vector<Ref<GameObject>> before;
    for (GameObject* o : master.world().findAllWithTag(battle::kItemTag)) before.push_back(o->ref());
    items.spawnItem();  // also takes the previous layout away
    // Both go through the rooms server: wait for the old pick-ups to go and the new ones to come
    // (a count alone can match while the old row still stands).
    ASSERT_TRUE(until([&] {
      const bool oldGone = std::none_of(before.begin(), before.end(), [](const Ref<GameObject>& o) { return bool(o); });
      return oldGone && master.world().findAllWithTag(battle::kItemTag).size() == c.rows * 5;
    }));
    frames(10);
    const auto rows = layout(master);
    ASSERT_EQ(rows.size(), c.rows);
    const std::map<float, std::string>* previous = nullptr;
    for (const auto& [row, lanes] : rows) {
      ASSERT_EQ(lanes.size(), 5u) << "row " << row;
      std::set<std::string> kinds;
      for (const auto& [x, name] : lanes) kinds.insert(name);
      EXPECT_EQ(kinds, (std::set<std::string>{"Shield", "ForwardBomb", "BehindBomb", "Turbo", "BonusCoin"}));
      if (previous) {
        EXPECT_NE(lanes, *previous) << "row " << row;
      }
      previous = &lanes;
    }
  }
}

}  // namespace
}  // namespace tb::testing
