// The track generator: which models a band offers, how long a tile is, the special and opening
// tiles, the start-point ranges, battle widening, tile removal under the bear and the dressing.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/world/world_fixture.h"
#include "platform/core/log.h"
#include "world/personal_records.h"

namespace tb::testing {
namespace {

class GeneratorTest : public WorldFixture {
 protected:
  // A band over the whole of the first kilometre with the given models.
  void openWith(std::vector<std::pair<std::string, MapModel>> models, int start = 0, int end = 1000) {
    openTrack([models, start, end](World& w, MapGenerator& g) {
      std::vector<MapModel> list;
      for (auto [name, m] : models) {
        m.prefObject = tileTemplate(w, name, 16.0f).ref();
        list.push_back(m);
      }
      g.SceneManager.push_back(band(start, end, list));
    });
  }
  // What the band offers at world distance d, by template name.
  std::vector<std::string> offered(int d) {
    MapGenerator& g = generator();
    g.ReadDistance = d;
    g.SpawnTileMap();
    std::vector<std::string> names;
    for (const auto& t : g.listMapReady) names.push_back(t->name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(GeneratorTest, BandOffersModelsByDistanceAndCount) {
  struct Case {
    const char* what;
    int d;
    MapModel model;  // as "B", next to an always eligible "A"
    bool offered;
  };
  const Case cases[] = {
      {"due from its MinMeter", 300, {{}, 300, 0, 0, 0}, true},
      {"not before its MinMeter", 299, {{}, 300, 0, 0, 0}, false},
      {"MaxMeter is not consulted", 900, {{}, 0, 100, 0, 0}, true},
      {"MaxSpawnCount 2 with 2 laid", 10, {{}, 0, 0, 2, 2}, true},
      {"MaxSpawnCount 2 with 3 laid", 10, {{}, 0, 0, 2, 3}, false},
      {"0 is unlimited", 10, {{}, 0, 0, 0, 500}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openWith({{"A", MapModel{}}, {"B", c.model}});
    const auto names = offered(c.d);
    EXPECT_EQ(std::count(names.begin(), names.end(), "B"), c.offered ? 1 : 0);
  }
}

TEST_F(GeneratorTest, MinMeterNeverBeforeTheBandStarts) {
  openWith({{"A", MapModel{{}, 0, 0, 0, 0}}}, 500, 1000);
  generator().loadMap();
  EXPECT_TRUE(tileNames().empty()) << "no band covers distance 0";
  EXPECT_TRUE(offered(499).empty());
  EXPECT_EQ(offered(500), std::vector<std::string>{"A"});
}

TEST_F(GeneratorTest, ModelWithMaxSpawnCountTwoIsLaidThreeTimesAcrossRuns) {
  openWith({{"Rare", MapModel{{}, 0, 0, 2, 0}}});
  LogBook book;
  generator().loadMap();
  EXPECT_EQ(tileNames().size(), 3u);
  EXPECT_EQ(generator().SceneManager[0].ModelMap[0].SpawnCount, 3);
  // The next run in the same scene finds it used up.
  generator().loadMap();
  EXPECT_TRUE(tileNames().empty());
  EXPECT_GE(book.countContaining("No Map added to list"), 3);
}

TEST_F(GeneratorTest, TileLengthComesFromItsRenderer) {
  struct Case {
    const char* what;
    Drawn drawn;
    float length;
  };
  const Case cases[] = {
      // A 20 x 1 x 20 box on the root gives the length of its half-extents vector.
      {"renderer on the root", Drawn::OnRoot, std::sqrt(10.0f * 10.0f + 0.5f * 0.5f + 10.0f * 10.0f)},
      {"renderer on a child", Drawn::OnChild, 20.0f},
      {"no renderer", Drawn::Not, 16.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openTrack([&](World& w, MapGenerator& g) {
      g.SceneManager.push_back(band(0, 1000, {MapModel{tileTemplate(w, "T", 20.0f, c.drawn).ref()}}));
    });
    generator().loadMap();
    EXPECT_NEAR(generator().lastMapSize, c.length, 1e-3f);
    EXPECT_NEAR(generator().LastTileLocation.z, -24.0f + 3.0f * c.length, 1e-3f);
    EXPECT_NEAR(generator().distance, -24.0f + 3.0f * c.length - 15.0f, 1e-3f);
  }
}

TEST_F(GeneratorTest, SpecialTilesAreNeverLaidInBattleNorWhileOneWaits) {
  struct Case {
    const char* what;
    RunPhase phase;
  };
  const Case cases[] = {{"race", RunPhase::BattleRacing},
                        {"lobby", RunPhase::BattleLobby},
                        {"waiting", RunPhase::BattleWaiting},
                        {"single run", RunPhase::StartPoint}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openTrack([](World& w, MapGenerator& g) {
      g.SceneManager.push_back(band(0, 1000, {MapModel{tileTemplate(w, "Plain", 16.0f).ref()}}));
      g.SpecialMaps.push_back(SpawnGen{tileTemplate(w, "Arch", 16.0f).ref(), Material(), 0, 1, false});
    });
    bear().setPhase(c.phase);
    generator().loadMap();
    const auto names = tileNames();
    const bool laid = std::count(names.begin(), names.end(), "Special_Arch") == 1;
    EXPECT_EQ(laid, !isBattlePhase(c.phase));
    EXPECT_EQ(generator().SpecialMaps[0].isSpawned, !isBattlePhase(c.phase));
  }
}

TEST_F(GeneratorTest, OpeningTileWinsOverASpecialTileDueAtTheSameTime) {
  openTrack([](World& w, MapGenerator& g) {
    SpawnEnv b = band(0, 1000, {MapModel{tileTemplate(w, "Plain", 16.0f).ref()}});
    b.firstMap = tileTemplate(w, "Welcome", 30.0f).ref();
    g.SceneManager.push_back(b);
    g.SpecialMaps.push_back(SpawnGen{tileTemplate(w, "Arch", 16.0f).ref(), Material(), 0, 1, false});
  });
  generator().loadMap();
  EXPECT_EQ(tileNames(), (std::vector<std::string>{"Special_Welcome", "Plain", "Plain"}));
  EXPECT_TRUE(generator().SpecialMaps[0].isSpawned);
  // The opening tile takes the length of its "mesh" and is laid unrotated.
  GameObject* first = generator().go[0].get();
  EXPECT_NEAR(first->transform().position().z, -24.0f + 15.0f, 1e-3f);
  EXPECT_NEAR(first->transform().eulerAngles().y, 0.0f, 1e-3f);
  // The special tile does not come again in this run; a new run lays it (and the opening) again.
  for (int i = 0; i < 4; ++i) generator().SpawnTileMap();
  const auto later = tileNames();
  EXPECT_EQ(std::count(later.begin(), later.end(), "Special_Arch"), 0);
  generator().loadMap();
  EXPECT_EQ(tileNames()[0], "Special_Special_Welcome");
}

TEST_F(GeneratorTest, BattleTilesWidenForTheFirstFourThenByRunners) {
  struct Case {
    int runners;
    float laterWidth;
  };
  for (const Case& c : {Case{3, 2.4f}, Case{1, 1.0f}}) {
    SCOPED_TRACE(c.runners);
    openTrack([](World& w, MapGenerator& g) {
      g.SceneManager.push_back(band(0, 1000, {MapModel{tileTemplate(w, "Plain", 16.0f).ref()}}));
      GameObject& overlay = w.createTemplate("TrackBattle");
      overlay.transform().setLocalScale({2.0f, 1.0f, 1.0f});
      g.TrackBattle = overlay.ref();
    });
    bear().setPhase(RunPhase::BattleLobby);
    bear().BattlePlayerCount = c.runners;
    generator().loadMap();
    for (int i = 0; i < 3; ++i) generator().SpawnTileMap();
    ASSERT_EQ(generator().go.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      GameObject& tile = *generator().go[i];
      EXPECT_NEAR(tile.transform().localScale().x, i < 4 ? 4.0f : c.laterWidth, 1e-4f) << "tile " << i;
      GameObject* overlay = tile.find("TrackBattle");
      ASSERT_NE(overlay, nullptr);
      EXPECT_NEAR(overlay->transform().position().x, -0.89f, 1e-3f);
      // The overlay keeps its own size on the widened tile.
      EXPECT_NEAR(overlay->transform().lossyScale().x, 2.0f, 1e-3f);
    }
  }
}

TEST_F(GeneratorTest, TileUnderTheBearStaysHoweverFarBehindItsCentre) {
  openTrack([](World& w, MapGenerator& g) {
    SpawnEnv b = band(0, 1000, {MapModel{tileTemplate(w, "Short", 16.0f).ref()}});
    // A long ground to stand on, drawn 16 m long like the others.
    b.firstMap = tileTemplate(w, "Long", 16.0f, Drawn::OnChild, 400.0f).ref();
    g.SceneManager.push_back(b);
  });
  generator().loadMap();
  seconds(0.5f);                    // the tiles have sunk into place
  generator().alreadySpwan = true;  // as when a dressing routine has finished
  placeBear(150.0f);
  frames(1);
  const auto names = tileNames();
  EXPECT_EQ(names.front(), "Special_Long") << "the tile the bear stands on is kept";
  EXPECT_EQ(std::count(names.begin(), names.end(), "Short"), static_cast<long>(names.size()) - 1);
  for (const Ref<GameObject>& t : generator().go)
    if (t->name() == "Short") {
      EXPECT_GT(t->transform().position().z, 20.0f) << "the first short tiles went";
    }
}

TEST_F(GeneratorTest, TilesSinkIntoPlaceAndStandStillWhileTheRunWaits) {
  openWith({{"A", MapModel{}}});
  generator().loadMap();
  const Ref<GameObject> tile = generator().go[0];
  EXPECT_FLOAT_EQ(tile->transform().position().y, 20.0f);
  frames(6);  // 50 m/s for a tenth of a second
  EXPECT_NEAR(tile->transform().position().y, 15.0f, 0.01f);
  bear().isWaiting = true;
  frames(30);
  EXPECT_NEAR(tile->transform().position().y, 15.0f, 0.01f);
  bear().isWaiting = false;
  seconds(0.5f);
  ASSERT_TRUE(tile);
  EXPECT_FLOAT_EQ(tile->transform().position().y, 0.0f);
}

TEST_F(GeneratorTest, DistanceThatNoBandCoversLaysNothingAndAsksAgain) {
  openWith({{"A", MapModel{}}}, 0, 100);
  generator().loadMap();
  const float line = generator().distance;
  placeBear(500.0f);
  frames(5);
  EXPECT_EQ(tileNames().size(), 3u);
  EXPECT_FLOAT_EQ(generator().distance, line);
}

TEST_F(GeneratorTest, RequestsLayTwoOrThreeTilesAndTheFirstAfterLoadingOneOrTwo) {
  openWith({{"A", MapModel{{}, -100, 0, 0, 0}}}, -100, 1000);
  generator().loadMap();
  const float edge = generator().LastTileLocation.z;
  placeBear(edge - 30.0f);
  frames(1);
  const std::size_t first = tileNames().size() - 3;
  EXPECT_TRUE(first == 1 || first == 2) << first;
  placeBear(generator().LastTileLocation.z - 30.0f);
  frames(1);
  const std::size_t second = tileNames().size() - 3 - first;
  EXPECT_TRUE(second == 2 || second == 3) << second;
}

// Tiles far behind the bear go, once more than twelve are live, even with no ground under the
// bear. Only live tiles count, and the newest tile that something else took away (or that went
// with its parent during the pass) stops the pass: the tiles laid before it wait.
TEST_F(GeneratorTest, TilesTakenAwayElsewhereNoLongerCountAndStopThePass) {
  struct Case {
    const char* what;
    std::vector<int> destroyed;  // taken away before the frame
    int hung = -1;               // hangs under `parent`, and goes when it goes
    int parent = -1;
    std::vector<std::string> left;
  };
  auto names = [](int from, int to, std::vector<int> skip = {}) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
      if (std::find(skip.begin(), skip.end(), i) == skip.end()) out.push_back("T" + std::to_string(i));
    return out;
  };
  const std::vector<Case> cases = {
      {"fourteen live: all behind the bear go", {}, -1, -1, {}},
      {"thirteen live: the pass stops at the one taken away", {7}, -1, -1, names(0, 6)},
      {"twelve live: not too many, nothing goes", {3, 7}, -1, -1, names(0, 13, {3, 7})},
      {"one goes with its parent: the pass stops there", {}, 5, 10, names(0, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openWith({{"A", MapModel{}}}, 0, 300);  // nothing is laid near the bear's 1,000 m
    MapGenerator& g = generator();
    g.loadMap();
    while (g.go.size() < 14) g.SpawnTileMap();
    for (std::size_t i = 0; i < g.go.size(); ++i) g.go[i]->setName("T" + std::to_string(i));
    seconds(0.5f);  // sunk into place
    ASSERT_EQ(g.liveTileCount(), 14);
    for (int i : c.destroyed) world().destroy(*g.go[static_cast<std::size_t>(i)]);
    if (c.hung >= 0) g.go[static_cast<std::size_t>(c.hung)]->setParent(g.go[static_cast<std::size_t>(c.parent)].get());
    placeBear(1000.0f);
    frames(1);
    EXPECT_EQ(tileNames(), c.left);
  }
}

// A boosted bear covers tens of metres a frame; the track reaches past it by as far as it runs
// while a new tile sinks, so every tile it reaches has settled, and the ones behind still go.
TEST_F(GeneratorTest, ABoostedBearOnlyEverReachesSettledTiles) {
  openTrack([](World& w, MapGenerator& g) {
    g.SceneManager.push_back(band(-100, 100000, {MapModel{tileTemplate(w, "A", 24.0f).ref()}}));
    g.distanceTrigger = 50.0f;  // as in the run scene
  });
  generator().loadMap();
  seconds(0.5f);
  TouchControl& control = bear();
  control.MoveMultiplier = 1.0f;
  // A steady rhythm takes the stored speed from 40 to 9,000 in about nine seconds.
  for (int frame = 0; frame < 12 * 60; ++frame) {
    control.speedContainer = std::min(9000.0f, 40.0f + 1000.0f * static_cast<float>(frame) / 60.0f);
    frames(1);  // the controller runs the bear forward at that speed
    const float z = control.transform().position().z;
    const GameObject* under = nullptr;
    for (const Ref<GameObject>& t : generator().go)
      if (t.live() && std::abs(t->transform().position().z - z) <= 12.0f) under = t.get();
    ASSERT_TRUE(under) << "frame " << frame << " at z " << z;
    EXPECT_FLOAT_EQ(under->transform().position().y, 0.0f) << "frame " << frame;
    EXPECT_LE(generator().liveTileCount(), 120);
  }
  EXPECT_GT(control.transform().position().z, 20000.0f);
  EXPECT_GT(generator().go.front()->transform().position().z, control.transform().position().z - 100.0f)
      << "the tiles far behind went";
}

// The dressing: pieces land on the ground and grow, pieces with nothing below go, and battle
// tracks get half as many, without pieces made of parts.
class DressingTest : public WorldFixture {
 protected:
  void openDressed(Vec3 fixedLocation = Vec3(0.0f)) {
    openTrack([fixedLocation](World& w, MapGenerator& g) {
      SpawnEnv b = band(0, 1000, {MapModel{tileTemplate(w, "Plain", 16.0f).ref()}});
      GameObject& tree = w.createTemplate("Tree");
      w.createObject("Crown", &tree);
      b.IsiMap.push_back(IsiMap{tree.ref(), 4, 5, fixedLocation});
      g.SceneManager.push_back(b);
    });
  }
  int livePieces() { return generator().livePieceCount(); }
};

TEST_F(DressingTest, PiecesLandOnTheGroundAndGrowOneAfterAnother) {
  openDressed();
  generator().loadMap();
  EXPECT_FALSE(generator().alreadySpwan);
  const Ref<GameObject> first = generator().go[0];
  const auto pieces = [&] {
    int n = 0;
    for (const auto& child : first->children()) n += child->name() == "Tree" && !child->isDestroyed();
    return n;
  };
  seconds(0.45f);
  EXPECT_EQ(pieces(), 0) << "half a second before the first piece";
  seconds(0.5f + 0.05f);
  EXPECT_GE(pieces(), 1);
  EXPECT_LE(pieces(), 3) << "one at a time, 0.2 s each";
  seconds(2.0f);
  // Four were placed; z spreads over almost twice the tile's length, so a piece past the start of
  // the track finds no ground and goes, while one over the next tile lands there.
  EXPECT_GE(pieces(), 1);
  EXPECT_LE(pieces(), 4);
  EXPECT_TRUE(generator().alreadySpwan);
  for (const auto& piece : first->children()) {
    if (piece->name() != "Tree") continue;
    EXPECT_NEAR(piece->transform().position().y, 0.5f, 1e-3f) << "on the ground collider's top";
    EXPECT_NEAR(piece->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(piece->transform().localScale().y, 1.0f, 1e-4f);
    const float x = std::abs(piece->transform().position().x);
    EXPECT_GE(x, 0.25f * 16.0f - 1e-3f);
    EXPECT_LE(x, 0.9f * 16.0f + 1e-3f);
  }
}

TEST_F(DressingTest, PieceWithNoGroundBelowIsRemoved) {
  openDressed({40.0f, 5.0f, 0.0f});  // beside the 30 m wide ground
  generator().loadMap();
  seconds(3.0f);
  EXPECT_EQ(livePieces(), 0);
  EXPECT_TRUE(generator().alreadySpwan);
}

TEST_F(DressingTest, BattleTracksGetHalfTheCountAndNoPiecesMadeOfParts) {
  openDressed();
  bear().setPhase(RunPhase::BattleRacing);
  LogBook book;
  generator().loadMap();
  seconds(3.0f);
  EXPECT_EQ(livePieces(), 0);
  EXPECT_TRUE(generator().alreadySpwan);
}

// The run scene's own track: the start points rewrite the bands, and a start lays its first
// tiles from the band that covers world distance 0.
class StartPointTrackTest : public WorldFixture {};

TEST_F(StartPointTrackTest, OneKilometreStartOpensOnTheMeadowThenTheForest) {
  openScene();
  world().findObjectOfType<personalRecords>()->startPlay(1020.0f);
  const auto names = tileNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Special_Meadow_Welcome");
  for (const std::string& n : names) EXPECT_NE(n.find("Meadow"), std::string::npos) << n;
  const float firstLength = generator().go[0]->transform().position().z - 996.0f;
  EXPECT_GT(firstLength, 0.0f) << "laid from z 996 on";
  EXPECT_NEAR(generator().go[0]->transform().position().z - firstLength, 996.0f, 1e-3f);

  seconds(3.6f);
  for (float z = 1020.0f; tileNames().size() < 5 && z < 1200.0f; z += 2.0f) {
    placeBear(z);
    frames(1);
  }
  const auto later = tileNames();
  ASSERT_GE(later.size(), 4u);
  EXPECT_NE(later[3].find("Forest"), std::string::npos) << later[3];
}

TEST_F(StartPointTrackTest, StartPointsRewriteTheLaterBands) {
  struct Case {
    int start;
    std::vector<std::array<int, 3>> ranges;  // band, StartMeter, EndMeter
  };
  const Case cases[] = {
      {1020,
       {{4, 1001, 4000},
        {6, 4001, 6000},
        {8, 6001, 11000},
        {2, 11001, 30000},
        {5, 30001, 52000},
        {7, 52001, 100000},
        {3, 100001, 200000},
        {0, 0, 500},
        {1, 501, 1000}}},
      {3020, {{6, 3001, 5000}, {8, 5001, 10000}, {2, 10001, 11000}, {5, 11001, 32000}, {4, 1001, 3000}}},
      {5020, {{8, 5001, 10000}, {2, 10001, 11000}, {6, 3001, 5000}, {4, 1001, 3000}}},
      {10020, {{4, 1001, 3000}, {6, 3001, 5000}, {8, 5001, 10000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    openScene();
    world().findObjectOfType<personalRecords>()->startPlay(static_cast<float>(c.start));
    for (const auto& [index, from, to] : c.ranges) {
      const SpawnEnv& b = generator().SceneManager[static_cast<std::size_t>(index)];
      EXPECT_EQ(b.StartMeter, from) << "band " << index;
      EXPECT_EQ(b.EndMeter, to) << "band " << index;
    }
  }
}

TEST_F(StartPointTrackTest, SceneBandsCoverTheWholeTrackWithoutOverlap) {
  openScene();
  std::vector<std::pair<int, int>> ranges;
  for (const SpawnEnv& b : generator().SceneManager) ranges.emplace_back(b.StartMeter, b.EndMeter);
  ASSERT_GE(ranges.size(), 9u);
  std::sort(ranges.begin(), ranges.end());
  EXPECT_EQ(ranges.front().first, 0);
  EXPECT_EQ(ranges.back().second, 200000);
  for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].first, ranges[i - 1].second + 1);
}

}  // namespace
}  // namespace tb::testing
