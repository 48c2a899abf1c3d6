// The coin bonus (values by distance, pick-up, loss, expiry and the first expiry's extra second),
// tunnel zones, splashes and the celebration effect.
#include <cmath>

#include "game/world/world_fixture.h"
#include "platform/core/log.h"
#include "platform/fx/camera_shaker.h"
#include "platform/fx/particle_system.h"
#include "platform/ui/text.h"
#include "world/catchme.h"
#include "world/enemy_detection.h"
#include "world/in_tunnel_script.h"
#include "world/spawn_bonus.h"
#include "world/surprise_particle.h"
#include "world/water_splash.h"

namespace tb::testing {
namespace {

// Follows one coin bonus at a time: begin() clears the track, quiets the other spawners and moves
// the bear to a distance, which decides whether a bonus appears and what it is worth. The tests
// then let its value run down or place the bear next to it, and compare coins, labels and shakes
// with the readings taken before.
class PickupTest : public WorldFixture {
 protected:
  void begin(float metres) {
    startRun();
    clearTrack();
    quiet<catchme, EnemyDetection, personalRecords>();
    moveTo(metres);
  }
  SpawnBonus& bonuses() { return *world().findObjectOfType<SpawnBonus>(); }
  // The container can keep a slot whose bonus is already gone, so its size says nothing about a
  // visible bonus. Returns the first living one, or null.
  GameObject* liveBonus() {
    for (const Ref<GameObject>& b : bonuses().spawnContainer)
      if (b && !b->isDestroyed()) return b.get();
    return nullptr;
  }
  std::string label(const std::string& path) { return world().find(path)->getComponent<Text>()->text; }
  int shakes() { return world().system<CameraShaker>()->shakeCount(); }
};

TEST_F(PickupTest, StartingValueGrowsWithTheRunDistance) {
  // The distances come in pairs at the edges of each step, such as 499 and 500, and 42000 shows
  // that the value stays at 45.
  const std::pair<int, float> cases[] = {{0, 15},    {499, 15},  {500, 16},  {999, 16},  {1000, 20}, {1499, 20},
                                         {1500, 25}, {1999, 25}, {2000, 30}, {2499, 30}, {2500, 35}, {3499, 35},
                                         {3500, 40}, {4499, 40}, {4500, 45}, {42000, 45}};
  for (const auto& [metres, value] : cases) EXPECT_EQ(SpawnBonus::startingValue(metres), value) << metres;
}

TEST_F(PickupTest, BonusPaysWhatIsLeftOfItsValue) {
  begin(1200.0f);
  GameObject* b = liveBonus();
  ASSERT_NE(b, nullptr);
  const Vec3 bear0 = bear().transform().position();
  EXPECT_NEAR(b->transform().position().z, bear0.z + 5.0f, 0.05f);
  EXPECT_NEAR(b->transform().position().y, 1.45f, 1e-4f);
  // At 1200 m the bonus starts at 20 and loses 10 a second, so 0.4 s leaves about 16.
  seconds(0.4f);
  const float left = bonuses().coin;
  EXPECT_NEAR(left, 16.0f, 0.2f);
  const int before = coins();
  const int shook = shakes();
  placeBear(b->transform().position().z - 2.0f);
  frames(1);
  const int paid = coins() - before;
  // A started coin is paid in full: 15.9 left pays 16.
  EXPECT_EQ(paid, static_cast<int>(std::ceil(left)));
  EXPECT_EQ(label("Canvas/cointext"), std::to_string(coins()));
  EXPECT_EQ(label("Canvas/flyCoin/Text"), "+" + std::to_string(paid));
  EXPECT_EQ(label("Canvas/CoinGain"), std::to_string(paid));
  EXPECT_TRUE(world().find("Canvas/CoinGain")->activeSelf());
  // Compared with the earlier reading, since the counter runs on and other events may have raised
  // it.
  EXPECT_EQ(shakes(), shook + 1);
  seconds(1.1f);
  EXPECT_FALSE(world().find("Canvas/CoinGain")->activeSelf());
}

TEST_F(PickupTest, SupersonicBearGetsFiveWhateverTheValue) {
  // The bonus would start at 45 here, far from the fixed 5 that a boosted bear gets.
  begin(4600.0f);
  GameObject* b = liveBonus();
  ASSERT_NE(b, nullptr);
  bear().Supersonic = true;
  const int before = coins();
  placeBear(b->transform().position().z - 1.0f);
  frames(1);
  EXPECT_EQ(coins() - before, 5);
}

TEST_F(PickupTest, BonusThatRunsOutGoesAndTheNextComesAtOnce) {
  begin(300.0f);
  const Ref<GameObject> first = liveBonus()->ref();
  // Stops 0.05 s before the 15 coins are used up, to show that the bonus is not removed early.
  seconds(1.45f);
  EXPECT_TRUE(first);
  int frame = 0;
  // Steps frame by frame to catch the one in which the bonus goes, as the next must follow a
  // single frame later. The limit keeps the loop from running forever.
  while (first && frame < 30) {
    frames(1);
    ++frame;
  }
  EXPECT_FALSE(first) << "15 coins at 10 a second last 1.5 s";
  EXPECT_LE(frame, 6);
  EXPECT_NE(world().findByName("CoinLost", false), nullptr) << "the lose effect";
  frames(1);
  EXPECT_NE(liveBonus(), nullptr) << "the next one on the following frame";
}

TEST_F(PickupTest, ExpiredBonusWaitsAnExtraSecondOnlyTheFirstTime) {
  // At 2000 m the bonus starts at 30, so after 2 s it still has 10 left and is removed by its time
  // limit. A bonus of 15 reaches zero first, at 1.5 s.
  begin(2000.0f);
  Ref<GameObject> first = liveBonus()->ref();
  seconds(2.0f + 0.05f);
  EXPECT_FALSE(first) << "removed when its 2 s are up, still worth 10";
  // The emptied entry stays in the container for the extra second, and this holds back the next
  // bonus.
  EXPECT_TRUE(bonuses().spawnContainer.size() == 1) << "the slot stays taken";
  // Brings the time to 2.95 s, just short of 2 s plus the extra second. The 0.15 s below takes it
  // to 3.1 s.
  seconds(0.9f);
  EXPECT_EQ(liveBonus(), nullptr);
  seconds(0.15f);
  ASSERT_NE(liveBonus(), nullptr) << "a second later the next";
  const Ref<GameObject> second = liveBonus()->ref();
  seconds(2.0f);
  // Allows up to five frames for the removal, then expects the next bonus one frame after it.
  for (int i = 0; i < 5 && second; ++i) frames(1);
  EXPECT_FALSE(second);
  frames(1);
  EXPECT_NE(liveBonus(), nullptr) << "later expiries free the slot at once";
}

TEST_F(PickupTest, NoBonusBeforeOneThirtyMetresNorInARace) {
  begin(120.0f);
  frames(5);
  EXPECT_EQ(liveBonus(), nullptr);
  // 500 m is far enough for a bonus, so its absence comes from the race phase. Going back to
  // Running brings one within a frame.
  bear().setPhase(RunPhase::BattleRacing);
  moveTo(500.0f);
  frames(5);
  EXPECT_EQ(liveBonus(), nullptr);
  bear().setPhase(RunPhase::Running);
  frames(1);
  EXPECT_NE(liveBonus(), nullptr);
}

// Builds tunnel zones and effects by hand at known distances and places the bear before, inside or
// behind them. The two frames after most moves give the zones time to notice the change.
class ZoneTest : public WorldFixture {
 protected:
  void begin() {
    startRun();
    clearTrack();
    quiet<catchme, EnemyDetection, SpawnBonus>();
  }
  // The box is 20 long, so two zones whose centres lie 30 apart leave a gap of 10 and never hold
  // the bear together.
  GameObject& tunnelAt(float z) {
    GameObject& zone = world().createObject("TunnelZone");
    zone.transform().setPosition({0.0f, 2.0f, z});
    auto& box = zone.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({6.0f, 4.0f, 20.0f});
    zone.addComponent<inTunnelScript>();
    return zone;
  }
};

TEST_F(ZoneTest, TunnelZoneTellsWhetherTheBearIsInside) {
  begin();
  LogBook book;
  const float z = bear().transform().position().z;
  GameObject& zone = tunnelAt(z + 30.0f);
  frames(2);
  EXPECT_FALSE(bear().inTunnel);
  placeBear(z + 30.0f);
  frames(2);
  EXPECT_TRUE(bear().inTunnel);
  // The bear is inside for two frames but entering is reported once.
  EXPECT_EQ(book.countContaining("INTUNNEL"), 1);
  placeBear(z + 60.0f);
  frames(2);
  EXPECT_FALSE(bear().inTunnel);
  EXPECT_EQ(book.countContaining("EXITTUNNEL"), 1);
  (void)zone;
}

TEST_F(ZoneTest, RemovedZoneLetsTheBearGoOnlyFromItself) {
  begin();
  const float z = bear().transform().position().z;
  GameObject& old = tunnelAt(z + 30.0f);
  GameObject& current = tunnelAt(z + 60.0f);
  placeBear(z + 30.0f);
  frames(2);
  // Goes straight from one zone into the other, so leaving the old one must not undo the flag set
  // by the new one.
  placeBear(z + 60.0f);
  frames(2);
  ASSERT_TRUE(bear().inTunnel);
  world().destroy(old);
  frames(2);
  EXPECT_TRUE(bear().inTunnel) << "an old tunnel behind does not clear the flag";
  world().destroy(current);
  frames(2);
  EXPECT_FALSE(bear().inTunnel) << "the tunnel the bear is in does";
}

TEST_F(ZoneTest, SplashAndCelebrationFireOnce) {
  begin();
  const float z = bear().transform().position().z;
  // Built inactive, so the effects are set up before they wake.
  GameObject& splash = world().createObject("Splash");
  splash.setActive(false);
  splash.transform().setPosition({0.0f, 0.0f, z + 30.0f});
  auto& drops = splash.addComponent<ParticleSystem>();
  // With automatic play off, a playing system can only have been started by the script under test.
  drops.playOnAwake = false;
  drops.looping = false;
  splash.addComponent<WaterSplash>();
  splash.setActive(true);

  GameObject& party = world().createObject("Celebration");
  party.setActive(false);
  party.transform().setPosition({0.0f, 4.0f, z + 60.0f});
  for (const char* name : {"P1", "P2"}) {
    GameObject& burst = world().createObject(name, &party);
    burst.addComponent<ParticleSystem>().playOnAwake = false;
  }
  party.addComponent<surpriseParticle>();
  party.setActive(true);
  // Held as a Ref because the celebration removes its bursts within about 3 s of playing.
  const Ref<GameObject> p1 = party.find("P1")->ref();
  const int shook = world().system<CameraShaker>()->shakeCount();

  frames(2);
  EXPECT_FALSE(drops.isPlaying());
  placeBear(z + 28.0f);
  frames(1);
  EXPECT_TRUE(drops.isPlaying());
  EXPECT_TRUE(splash.getComponent<WaterSplash>()->runonce);

  // The celebration is at z + 60, so this is 21 units before it and the next position, z + 41, is
  // 19: one on each side of the 20 unit limit.
  placeBear(z + 39.0f);
  frames(2);
  EXPECT_FALSE(p1->getComponent<ParticleSystem>()->isPlaying()) << "not yet within 20 m before it";
  placeBear(z + 41.0f);
  frames(1);
  EXPECT_TRUE(p1->getComponent<ParticleSystem>()->isPlaying());
  EXPECT_EQ(world().system<CameraShaker>()->shakeCount(), shook + 1);
  placeBear(z + 45.0f);
  frames(1);
  EXPECT_EQ(world().system<CameraShaker>()->shakeCount(), shook + 1) << "once";
  seconds(3.1f);
  EXPECT_FALSE(p1);
}

// Each milestone arch of the track cheers once as the bear runs up to it.
TEST_F(ZoneTest, MilestoneArchesCheerOnce) {
  begin();
  int arches = 0;
  for (const SpawnGen& special : generator().SpecialMaps) {
    // Searching backwards from position 0 can match only at the start, so this keeps tiles whose
    // name begins with "Arch".
    if (!special.specialTile || special.specialTile->name().rfind("Arch", 0) != 0) continue;
    SCOPED_TRACE(special.specialTile->name());
    ++arches;
    // Read anew on each pass, because the bear has moved on since the last arch.
    const float z = bear().transform().position().z;
    GameObject& arch = copyAt(special.specialTile, {0.0f, 0.0f, z + 60.0f});
    const int before = services().audio.playCount("cheer");
    frames(1);
    // 10 units before the celebration, well inside its 20 unit range.
    placeBear(arch.find("Celebration")->transform().position().z - 10.0f);
    frames(1);
    EXPECT_EQ(services().audio.playCount("cheer"), before + 1);
    placeBear(bear().transform().position().z + 5.0f);
    frames(2);
    EXPECT_EQ(services().audio.playCount("cheer"), before + 1) << "once";
    world().destroy(arch);
    frames(1);
  }
  // Also keeps the test from passing when the loop finds no arch at all.
  EXPECT_EQ(arches, 6) << "1, 3, 5, 10, 21 and 42 km";
}

}  // namespace
}  // namespace tb::testing
