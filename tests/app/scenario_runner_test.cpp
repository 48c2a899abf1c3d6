/*
 * Plays short scenario scripts on a real GameRuntime and judges them by the status the runner
 * returns and the text it writes. The fixture gives a test its own data folder and game; run()
 * parses the script, plays it on that game and hands back the collected output, which the tests
 * search for exact messages. Line numbers in those messages count from 1 within the script text,
 * so adding or moving a script line changes the expected strings too.
 */
#include "app/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/game_runtime.h"
#include "platform/prefs/preferences_store.h"

namespace tb::scenario {
namespace {

// A headless game in a fresh data folder, and a way to run script text on it.
struct RunnerFixture : ::testing::Test {
  std::filesystem::path dir;
  std::unique_ptr<GameRuntime> runtime;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tb-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a run that died before TearDown would bring its saved preferences into this
    // one.
    std::filesystem::remove_all(dir);
    RuntimeConfig config;
    config.dataDir = dir;
    runtime = std::make_unique<GameRuntime>(config);
  }
  void TearDown() override {
    // The game goes before its folder, since it keeps its preferences file in there. Resetting
    // twice does no harm, so a test may already have dropped the game itself.
    runtime.reset();
    std::filesystem::remove_all(dir);
  }
  // Returns the runner's status, or 2 when the text does not parse; in that case nothing is played
  // and `output` keeps its old content. `afterFrame` returns false to stop the script.
  int run(const std::string& text, std::string& output, std::function<bool()> afterFrame = {}) {
    ParseError error;
    auto script = parseScript(text, error);
    if (!script) return 2;
    std::ostringstream out;
    ScenarioRunner runner(*runtime, out, true);
    runner.setAfterFrame(std::move(afterFrame));
    const int status = runner.run(*script);
    output = out.str();
    return status;
  }
};

TEST_F(RunnerFixture, FailedChecksAreReportedAndTheScenarioGoesOn) {
  std::string out;
  const int status =
      run("scene \"Demo\"\n"
          "expect field @Player DemoWalker steps == 3\n"
          "set Nowhere DemoWalker steps 1\n"
          "call @Player DemoWalker AddSteps 4\n"
          "expect field @Player DemoWalker steps == 4\n",
          out);
  // One failed line is enough for status 1, even though the last check passes: steps start at 0,
  // the failed `set` changes nothing, and AddSteps makes them 4.
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("FAIL line 2: expect field @Player DemoWalker steps == 3, actual 0"), std::string::npos) << out;
  EXPECT_NE(out.find("FAIL line 3: set Nowhere: nothing found"), std::string::npos) << out;
  EXPECT_EQ(out.find("FAIL line 5"), std::string::npos) << "the lines after a failure still ran";
}

// `until` runs frames until its check holds, none when it already does, and fails as the check
// would once its game seconds are up; the lines after it still run.
TEST_F(RunnerFixture, UntilRunsFramesUntilTheCheckHolds) {
  std::string out;
  const int status =
      run("scene \"Demo\"\n"
          "call @Player DemoWalker Teleport 0 1.25 0\n"
          "until pos.z @Player >= 3 5\n"
          "expect time ~ 1.5 0.05\n"
          "until time >= 0\n"
          "expect time ~ 1.5 0.05\n"
          "until pos.z @Player < -1 0.5\n"
          "expect time ~ 2 0.05\n"
          "until field Nowhere DemoWalker steps == 1 0.1\n"
          "expect frame > 0\n",
          out);
  // The time checks show how many frames ran. Going from z 0 to 3 takes about 1.5 s, the `until`
  // that already holds adds nothing, and the one that gives up after 0.5 s brings the clock to 2.
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("FAIL line 7: until pos.z @Player < -1, actual"), std::string::npos) << out;
  EXPECT_NE(out.find("gave up after 0.5 s"), std::string::npos) << out;
  EXPECT_NE(out.find("FAIL line 9: field Nowhere DemoWalker steps: nothing found"), std::string::npos) << out;
  EXPECT_EQ(out.find("FAIL line 4"), std::string::npos) << out;
  EXPECT_EQ(out.find("FAIL line 6"), std::string::npos) << out;
  EXPECT_EQ(out.find("FAIL line 8"), std::string::npos) << out;
}

// A window closed under a running script stops it inside whatever waits for frames: no more
// frames, and none of the lines after it (each would fail) run.
TEST_F(RunnerFixture, AStopAfterAFrameEndsTheScriptWhereItStands) {
  const std::string waits[] = {"frames 100", "wait 5", "until frame > 1000 30"};
  for (const std::string& wait : waits) {
    SCOPED_TRACE(wait);
    // gtest calls these once per test, so the loop calls them itself to give each wait a fresh
    // game.
    TearDown();
    SetUp();
    int shown = 0;
    std::string out;
    // The callback returns true six times and false on the seventh call, well before any of the
    // three waits could end. A stop is not a failure, so the status stays 0.
    const int status =
        run("scene \"Demo\"\n" + wait + "\nexpect frame == -1\nframes 5\n", out, [&] { return ++shown < 7; });
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  }
}

TEST_F(RunnerFixture, PrintWritesOneJsonLine) {
  std::string out;
  // The quotes are escaped twice here, once for C++ and once for the script, so the label holds
  // plain quotes. The JSON output then has to escape them again.
  ASSERT_EQ(run("scene 10\nset @Player DemoWalker label \"say \\\"hi\\\"\"\nprint field @Player DemoWalker label\n"
                "print pos @Player\n",
                out),
            0);
  EXPECT_NE(out.find("{\"line\":3,\"probe\":\"field @Player DemoWalker label\",\"value\":\"say \\\"hi\\\"\"}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("{\"line\":4,\"probe\":\"pos @Player\",\"value\":[0,1.25,0]}"), std::string::npos) << out;
}

TEST_F(RunnerFixture, SeedMakesRandomDrawsRepeatable) {
  std::string first, second;
  ASSERT_EQ(run("seed 99\nscene 10\ncall @Player DemoWalker Roll\nprint field @Player DemoWalker randomPick\n", first),
            0);
  // The second run uses the same game, whose random state the first has already moved on, so equal
  // output depends on `seed` setting it back.
  ASSERT_EQ(run("seed 99\nscene 10\ncall @Player DemoWalker Roll\nprint field @Player DemoWalker randomPick\n", second),
            0);
  EXPECT_EQ(first, second);
}

TEST_F(RunnerFixture, PreferencesWrittenByTheGameReachTheStoreFile) {
  std::string out;
  ASSERT_EQ(run("scene 10\ncall @Player DemoWalker AddSteps 6\ncall @Player DemoWalker SaveSteps\n", out), 0);
  // With the game gone, the 6 read below can only come from the file.
  runtime.reset();
  auto reopened = PreferencesStore::open(dir / "preferences.sqlite");
  EXPECT_EQ(reopened.getInt("demoSteps"), 6);
}

}  // namespace
}  // namespace tb::scenario
