// The game-services server's check of a ten-minute run, as the server makes it: the report's
// recording goes to a verification pool of one thread, whose GameRunVerifier reads it and
// replays it in a world of its own. The recording is made once per process by playing
// bench/scenarios/verify_10min.scn in a headless game, as a player's game records its runs.
// Every row is the median of ten (the goal for a whole check is under a second on one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/game_runtime.h"
#include "app/scenario/scenario_runner.h"
#include "app/settings.h"
#include "platform/core/log.h"
#include "replay/run_recorder.h"
#include "replay/run_recording.h"
#include "server/services/run_verifier.h"
#include "verify/game_run_verifier.h"
#include "verify/run_simulation.h"

namespace {

using namespace tb;

struct Recorded {
  std::vector<std::uint8_t> bytes;
  std::int64_t score = 0;
  std::string error;
};

const Recorded& tenMinuteRun() {
  static const Recorded run = [] {
    Recorded r;
    const std::filesystem::path dir = freshTempDir("tb-verify-bench-");
    {
      setLogToStderr(false);
      RuntimeConfig config;
      config.dataDir = dir;
      config.cacheDir = dir / "cache";
      GameRuntime runtime(config);
      runtime.start();
      std::ostringstream out;
      if (scenario::runScenarioFile(runtime, TB_BENCH_SCENARIOS "/verify_10min.scn", false, out) != 0)
        r.error = "the scenario failed: " + out.str();
    }
    if (r.error.empty() && !replay::readFile((dir / "replays" / replay::kLastRunFile).string(), r.bytes, r.error))
      r.error = "no recording: " + r.error;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (r.error.empty()) {
      const replay::Decoded decoded = replay::decode(r.bytes, kGameVersion);
      if (decoded.recording)
        r.score = static_cast<std::int64_t>(std::ceil(decoded.recording->outcome.distance));
      else
        r.error = decoded.error;
    }
    return r;
  }();
  return run;
}

bool ready(benchmark::State& state) {
  if (!tenMinuteRun().error.empty()) {
    state.SkipWithError(tenMinuteRun().error.c_str());
    return false;
  }
  return true;
}

void setCounters(benchmark::State& state) {
  state.counters["recording_bytes"] = static_cast<double>(tenMinuteRun().bytes.size());
}

// The whole check, through the pool as the server's request thread hands it over.
void BM_VerifyTenMinuteRun(benchmark::State& state) {
  if (!ready(state)) return;
  services::VerificationPool pool(std::make_shared<verify::GameRunVerifier>(), 1, 1, std::chrono::minutes(5));
  for (auto _ : state) {
    auto verdict = pool.submit(tenMinuteRun().bytes, tenMinuteRun().score);
    if (!verdict) {
      state.SkipWithError("the pool refused the check");
      return;
    }
    const services::RunVerdict v = verdict->get();
    if (v.kind != services::RunVerdict::Kind::Verified) {
      state.SkipWithError(("the run was not verified: " + v.reason).c_str());
      return;
    }
  }
  setCounters(state);
}
BENCHMARK(BM_VerifyTenMinuteRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// What a check costs before its first frame: the recording read, the verifying world built and
// the recorded scene loaded in its start state.
void BM_VerifyStartUp(benchmark::State& state) {
  if (!ready(state)) return;
  const LogSilence quiet;
  for (auto _ : state) {
    replay::Decoded decoded = replay::decode(tenMinuteRun().bytes, kGameVersion);
    verify::RunSimulation simulation(std::move(*decoded.recording));
    simulation.begin();
    benchmark::DoNotOptimize(simulation.player().frameIndex());
  }
  setCounters(state);
}
BENCHMARK(BM_VerifyStartUp)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Reading the recording alone: the checksum, zlib and the frames.
void BM_DecodeTenMinuteRecording(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    replay::Decoded decoded = replay::decode(tenMinuteRun().bytes, kGameVersion);
    benchmark::DoNotOptimize(decoded.recording->frames.size());
  }
  setCounters(state);
}
BENCHMARK(BM_DecodeTenMinuteRecording)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
