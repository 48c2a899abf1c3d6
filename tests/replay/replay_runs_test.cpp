// Runs played with random rhythms, keys, jumps, boosts, falls and revives are recorded while
// they are played, and each replay of a recording reaches the same run: same distance, coins,
// fall frame, revives, jumps and boosts, and the same hash of every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "app/game_runtime.h"
#include "app/replay_run.h"
#include "app/scenario/scenario_runner.h"
#include "platform/core/presentation.h"
#include "platform/services/recording_services.h"
#include "replay/run_recorder.h"
#include "replay/run_replayer.h"
#include "verify/game_run_verifier.h"
#include "verify/run_simulation.h"

namespace tb::replay {
namespace {

// A run as a player might play it: the start button, then stretches of steps at one rhythm
// (taps or arrow keys, on frames of changing length), rests, jumps, a foot put twice (a fall,
// once past the first metres), a revive through the rewarded video, a long fast stretch that
// fills the boost.
std::string randomRun(unsigned seed) {
  std::mt19937 rng(seed);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto chance = [&](double p) { return uniform(0.0, 1.0) < p; };
  std::ostringstream s;
  s << "seed " << seed << "\n"
    << "prefs.int 1stJump 1\nprefs.int 1stHitCross 1\nprefs.int 1stChase 1\nprefs.int 1stRun 1\n";
  if (chance(0.5)) s << "prefs.int _Potion " << (seed % 3) << "\n";
  if (chance(0.3)) s << "prefs.int _Tape 1\n";
  s << "scene 4\nframes 2\nclick Canvas/StartPointPanel/StartButton\nwait 3.6\n";
  const int stretches = 6 + static_cast<int>(rng() % 7);
  for (int i = 0; i < stretches; ++i) {
    const unsigned kind = rng() % 8;
    if (chance(0.3)) s << "dt " << uniform(0.012, 0.034) << "\n";
    if (kind <= 2) {
      const int steps = 8 + static_cast<int>(rng() % 50);
      const double gap = uniform(0.06, 0.24);
      const bool keys = kind == 2;
      for (int k = 0; k < steps; ++k) {
        if (keys)
          s << "key.tap " << (k % 2 ? "Right" : "Left") << "\n";
        else
          s << "tap " << (k % 2 ? 540 + static_cast<int>(rng() % 100) : 180 - static_cast<int>(rng() % 100)) << " "
            << 400 + static_cast<int>(rng() % 600) << "\n";
        s << "wait " << gap << "\n";
      }
    } else if (kind == 3) {
      s << "key.down Z\nframes " << 2 + rng() % 10 << "\nkey.up Z\nwait " << uniform(0.2, 1.0) << "\n";
    } else if (kind == 4) {
      s << "tap 180 640\nwait 0.15\ntap 180 640\nwait 2.5\n";
      // The revive offer, when there is one, and the video through to its reward.
      s << "click Canvas/BackScorePanel/panel/ReviveOffer/Button\nwait 6\nclick HouseAd/Close\nwait 1\n";
    } else if (kind == 5) {
      for (int k = 0; k < 130; ++k) s << "tap " << (k % 2 ? 540 : 180) << " 640\nwait 0.09\n";
    } else if (kind == 6) {
      s << "wait " << uniform(0.3, 2.0) << "\n";
    } else {
      s << "dt 0.0166667\n";
    }
  }
  s << "dt 0.0166667\nwait 3\nscene 2\nframes 2\n";
  return s.str();
}

struct Played {
  RunRecording recording;
  std::vector<std::uint8_t> file;
};

// Plays the script in a fresh headless game with the house ads; gives what the recorder kept.
Played play(const std::string& script, const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  Played out;
  {
    RuntimeConfig config;
    config.dataDir = dir;
    config.houseAds = true;
    GameRuntime runtime(config);
    runtime.start();
    scenario::ParseError error;
    auto parsed = scenario::parseScript(script, error);
    EXPECT_TRUE(parsed) << error.reason;
    if (!parsed) return out;
    std::ostringstream log;
    scenario::ScenarioRunner(runtime, log, false).run(*parsed);
    const auto& last = RunRecorder::of(runtime.world())->lastFinished();
    EXPECT_TRUE(last.has_value());
    if (last) out.recording = *last;
  }
  std::string error;
  readFile((dir / "replays" / kLastRunFile).string(), out.file, error);
  std::filesystem::remove_all(dir);
  return out;
}

std::filesystem::path testDir(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("tb-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
}

TEST(ReplayRuns, TwentyRandomRunsReplayToTheFrame) {
  int boosts = 0, jumps = 0, falls = 0, revives = 0, keptFiles = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const Played p = play(randomRun(seed), testDir("runs-" + std::to_string(seed)));
    const RunOutcome& o = p.recording.outcome;
    ASSERT_GE(o.runStartTime, 0.0f) << "seed " << seed << ": the run never started";
    const ReplayResult r = replayHeadless(p.recording);
    EXPECT_TRUE(r.matches) << "seed " << seed;
    EXPECT_EQ(r.outcome.distance, o.distance) << "seed " << seed;
    EXPECT_EQ(r.outcome.coins, o.coins) << "seed " << seed;
    EXPECT_EQ(r.outcome.fallFrame, o.fallFrame) << "seed " << seed;
    EXPECT_EQ(r.outcome.revives, o.revives) << "seed " << seed;
    EXPECT_EQ(r.outcome.digest, o.digest) << "seed " << seed;
    EXPECT_EQ(r.frames, static_cast<long long>(p.recording.frames.size()));
    // What was written to the data folder replays the same.
    const Decoded d = decode(p.file, kGameVersion);
    ASSERT_TRUE(d.recording) << d.error;
    ++keptFiles;
    EXPECT_EQ(d.recording->outcome, o);
    boosts += o.boosts;
    jumps += o.jumps;
    falls += o.fallFrame >= 0;
    revives += o.revives;
  }
  std::cout << "20 runs: " << boosts << " boosts, " << jumps << " jumps, " << falls << " falls, " << revives
            << " revives\n";
  EXPECT_EQ(keptFiles, 20);
  // The generated runs did reach every kind of moment.
  EXPECT_GT(boosts, 0);
  EXPECT_GT(jumps, 0);
  EXPECT_GT(falls, 0);
  EXPECT_GT(revives, 0);
}

// A run with the controller that reads the touches itself records its choice with the profile
// and replays on the same controller.
TEST(ReplayRuns, ARunOfTheSecondControllerReplaysToTheFrame) {
  std::ostringstream s;
  s << "seed 5\nprefs.int 1stJump 1\nprefs.int 1stHitCross 1\nprefs.int 1stChase 1\nprefs.int 1stRun 1\n"
    << "prefs.int runController 2\nscene 4\nframes 2\nclick Canvas/HowToPanel/CloseButton\nframes 3\n"
    << "click Canvas/playPanel/PlayButton\nframes 3\n"
    << "click Canvas/StartPointPanel/StartButton\nwait 3.6\n";
  for (int k = 0; k < 60; ++k) s << "tap " << (k % 2 ? 540 : 180) << " 640\nwait 0.1\n";
  s << "tap 540 640\nwait 0.1\ntap 540 640\nwait 3\nscene 2\nframes 2\n";
  const Played p = play(s.str(), testDir("second-controller"));
  const RunOutcome& o = p.recording.outcome;
  ASSERT_GE(o.runStartTime, 0.0f) << "the run never started";
  EXPECT_GT(o.distance, 10.0f);
  EXPECT_GE(o.fallFrame, 0);
  const ReplayResult r = replayHeadless(p.recording);
  EXPECT_TRUE(r.matches);
  EXPECT_EQ(r.outcome.distance, o.distance);
  EXPECT_EQ(r.outcome.fallFrame, o.fallFrame);
  EXPECT_EQ(r.outcome.digest, o.digest);
}

// A check plays the run in a world nobody watches, which skips the work that only feeds the
// picture; watched in a window or not, the replay reaches the same, frame for frame.
TEST(ReplayRuns, AReplayNobodyWatchesReachesWhatAWatchedOneReaches) {
  const Played p = play(randomRun(7), testDir("watched"));
  ASSERT_GE(p.recording.outcome.runStartTime, 0.0f) << "the run never started";
  using Watched = verify::RunSimulation::Watched;
  for (Watched watched : {Watched::No, Watched::InAWindow}) {
    verify::RunSimulation simulation(p.recording, watched);
    const Presentation* presentation = simulation.world().service<Presentation>();
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->shown, watched == Watched::InAWindow);
    simulation.begin();
    while (simulation.player().nextFrame(simulation.world())) {
    }
    EXPECT_TRUE(simulation.player().matches()) << (presentation->shown ? "watched" : "unwatched");
    EXPECT_EQ(simulation.player().outcome(), p.recording.outcome);
  }
}

TEST(ReplayRuns, AChangedStepOrSeedReplaysToAnotherRun) {
  const Played p = play(randomRun(5), testDir("tamper"));
  RunRecording step = p.recording;
  step.frames[step.frames.size() / 2].dt *= 2.0f;
  RunRecording seed = p.recording;
  seed.start.seed ^= 1;
  // A step tapped on the other side of the screen (the first few touches pressed the start
  // button, in the middle).
  RunRecording tap = p.recording;
  int downs = 0;
  for (RecordedFrame& f : tap.frames)
    if (!f.events.empty() && f.events[0].kind == InputEvent::TouchDown && ++downs == 10) {
      f.events[0].position.x = 720.0f - f.events[0].position.x;
      break;
    }
  for (const RunRecording* changed : {&step, &seed, &tap}) EXPECT_FALSE(replayHeadless(*changed).matches);
  EXPECT_TRUE(replayHeadless(p.recording).matches);
}

// `tottlebear --headless --replay FILE --stats`: what the replay reached, or why the file was
// refused (exit status 2), never a crash.
TEST(ReplayRuns, TheCommandLinePlaysAFileOrSaysWhyNot) {
  const auto dir = testDir("cli");
  const Played p = play(randomRun(3), dir);
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    EXPECT_TRUE(writeFile((dir / name).string(), bytes, error)) << error;
    return (dir / name).string();
  };
  RunRecording older = p.recording;
  older.gameVersion = "0.9";
  auto damaged = p.file;
  damaged[damaged.size() / 2] ^= 0x20;
  struct Case {
    std::string path;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {write("good.tbr", p.file), 0, "replay matches the recording"},
      {write("older.tbr", encode(older)), 2,
       "recorded by version 0.9 of the game; this is version 1.0 and replays only its own recordings"},
      {write("damaged.tbr", damaged), 2, "the recording is damaged or cut short"},
      {write("cut.tbr", std::vector<std::uint8_t>(p.file.begin(), p.file.begin() + 40)), 2,
       "the recording is damaged or cut short"},
      {(dir / "missing.tbr").string(), 2, "cannot open"},
  };
  for (const Case& c : cases) {
    AppOptions options;
    options.headless = true;
    options.stats = true;
    options.replay = c.path;
    std::ostringstream out, err;
    EXPECT_EQ(runReplay(options, out, err), c.status) << c.path << ": " << err.str();
    EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << out.str() << err.str();
    if (c.status == 0) {
      std::ostringstream distance;
      distance << "replay: distance " << p.recording.outcome.distance << " m";
      EXPECT_NE(out.str().find(distance.str()), std::string::npos) << out.str();
    }
  }
  std::filesystem::remove_all(dir);
}

// Signed in, the fall's score report brings the run up to that frame, and the server's check
// verifies exactly that score.
TEST(ReplayRuns, TheFallsReportBringsARunThatVerifiesItsScore) {
  const auto dir = testDir("report");
  std::filesystem::remove_all(dir);
  std::vector<std::uint8_t> run;
  {
    RuntimeConfig config;
    config.dataDir = dir;
    GameRuntime runtime(config);
    runtime.start();
    std::ostringstream s;
    s << "prefs.delete username\nsignin on\nprefs.int 1stJump 1\nprefs.int 1stHitCross 1\nprefs.int 1stChase 1\n"
         "prefs.int 1stRun 1\nscene 4\nframes 2\nclick Canvas/StartPointPanel/StartButton\nwait 3.6\n";
    for (int k = 0; k < 70; ++k) s << "tap " << (k % 2 ? 540 : 180) << " 640\nwait 0.1\n";
    s << "tap 180 640\nwait 0.2\ntap 180 640\nwait 3\n";
    scenario::ParseError error;
    auto parsed = scenario::parseScript(s.str(), error);
    ASSERT_TRUE(parsed) << error.reason;
    std::ostringstream log;
    scenario::ScenarioRunner(runtime, log, false).run(*parsed);
    run = runtime.headless()->gameServices.lastReportedRun();
  }
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(run.empty()) << "the fall reported no run";
  const Decoded d = decode(run, kGameVersion);
  ASSERT_TRUE(d.recording) << d.error;
  EXPECT_GE(d.recording->outcome.fallFrame, 0);
  EXPECT_EQ(d.recording->outcome.fallFrame + 1, static_cast<std::int32_t>(d.recording->frames.size()))
      << "the run ends with the frame the fall was reported in";
  const auto reached = static_cast<std::int64_t>(std::ceil(d.recording->outcome.distance));
  verify::GameRunVerifier verifier;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const services::RunVerdict verdict = verifier.verify(run, reached, deadline);
  EXPECT_EQ(verdict.kind, services::RunVerdict::Kind::Verified) << verdict.reason;
  EXPECT_EQ(verdict.reached, reached);
  EXPECT_EQ(verifier.verify(run, reached + 1, deadline).kind, services::RunVerdict::Kind::Refused);
}

// Played again with the same taps, the ghost of the best run is where the bear is, all along
// the run, and it touches nothing: the run with a ghost replays as it was recorded.
TEST(ReplayRuns, AGhostOfARunArrivesAtTheSameDistanceAtTheSameTime) {
  const auto dir = testDir("ghost");
  std::filesystem::remove_all(dir);
  std::ostringstream run;
  run << "scene 4\nframes 2\nclick Canvas/StartPointPanel/StartButton\nwait 3.6\n";
  for (int stretch = 0; stretch < 6; ++stretch) {
    for (int k = 0; k < 20; ++k) run << "tap " << (k % 2 ? 540 : 180) << " 640\nwait " << 0.08 + 0.02 * stretch << "\n";
    run << "print pos.z @Player\nprint pos.z Ghost\n";
  }
  run << "print field @Player TouchControl distance\nprint field Ghost RunGhost ghostDistance\n";
  std::string script =
      "seed 11\nprefs.int 1stJump 1\nprefs.int 1stHitCross 1\nprefs.int 1stChase 1\nprefs.int 1stRun 1\n";
  script += run.str() + run.str() + "scene 2\nframes 2\n";
  std::ostringstream out;
  std::optional<RunRecording> second;
  {
    RuntimeConfig config;
    config.dataDir = dir;
    GameRuntime runtime(config);
    runtime.start();
    scenario::ParseError error;
    auto parsed = scenario::parseScript(script, error);
    ASSERT_TRUE(parsed) << error.reason;
    scenario::ScenarioRunner(runtime, out, false).run(*parsed);
    second = RunRecorder::of(runtime.world())->lastFinished();
  }
  std::filesystem::remove_all(dir);
  // The values printed, in order: the first run's (no ghost yet), then the second run's.
  std::vector<double> values;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (const auto at = line.find("\"value\":"); at != std::string::npos)
      values.push_back(std::stod(line.substr(at + 8)));
  ASSERT_EQ(values.size(), 28u) << out.str();
  const std::vector<double> raced(values.begin() + 14, values.end());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(raced[2 * i], 1.0) << "the bear ran";
    EXPECT_NEAR(raced[2 * i + 1], raced[2 * i], 0.25) << "the ghost is where the bear is";
  }
  EXPECT_NEAR(raced[13], raced[12], 0.25) << "the same distance at the same time";
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(replayHeadless(*second).matches) << "the ghost changed the run";
}

TEST(ReplayRuns, ARunLeftAtItsStartPointIsNotKept) {
  const auto dir = testDir("unstarted");
  {
    RuntimeConfig config;
    config.dataDir = dir;
    GameRuntime runtime(config);
    runtime.start();
    scenario::ParseError error;
    auto parsed = scenario::parseScript("scene 4\nframes 30\nscene 2\nframes 2\n", error);
    ASSERT_TRUE(parsed);
    std::ostringstream log;
    scenario::ScenarioRunner(runtime, log, false).run(*parsed);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "replays" / kLastRunFile));
  std::filesystem::remove_all(dir);
}

TEST(ReplayRuns, TheBestRunIsKeptUntilAFartherOneComes) {
  const auto dir = testDir("best");
  std::filesystem::remove_all(dir);
  auto runOf = [](int taps) {
    std::ostringstream s;
    s << "prefs.int 1stJump 1\nprefs.int 1stHitCross 1\nprefs.int 1stChase 1\nprefs.int 1stRun 1\n"
         "scene 4\nframes 2\nclick Canvas/StartPointPanel/StartButton\nwait 3.6\n";
    for (int k = 0; k < taps; ++k) s << "tap " << (k % 2 ? 540 : 180) << " 640\nwait 0.1\n";
    s << "wait 2\nscene 2\nframes 2\n";
    return s.str();
  };
  auto distanceIn = [&](const char* file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readFile((dir / "replays" / file).string(), bytes, error)) return -1.0f;
    const Decoded d = decode(bytes, kGameVersion);
    return d.recording ? d.recording->outcome.distance : -1.0f;
  };
  std::vector<float> best, last;
  for (int taps : {60, 20, 90}) {
    RuntimeConfig config;
    config.dataDir = dir;
    {
      GameRuntime runtime(config);
      runtime.start();
      scenario::ParseError error;
      auto parsed = scenario::parseScript(runOf(taps), error);
      ASSERT_TRUE(parsed);
      std::ostringstream log;
      scenario::ScenarioRunner(runtime, log, false).run(*parsed);
    }
    best.push_back(distanceIn(kBestRunFile));
    last.push_back(distanceIn(kLastRunFile));
  }
  ASSERT_GT(last[0], last[1]);
  ASSERT_GT(last[2], last[0]);
  EXPECT_EQ(best[0], last[0]);
  EXPECT_EQ(best[1], last[0]) << "a shorter run replaced the best one";
  EXPECT_EQ(best[2], last[2]);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tb::replay
