/*
 * Plays a recorded run again and tells whether it ends as the recording says. runReplay loads and
 * decodes the file, then either passes the recording to the window or runs it headless through a
 * simulation with its own world. The simulation's player supplies both the outcome reached and the
 * verdict, and the verdict becomes the exit status.
 */
#include "app/replay_run.h"

#include <chrono>
#include <filesystem>
#include <ostream>

#include "app/window_main.h"
#include "platform/core/log.h"
#include "replay/run_replayer.h"
#include "verify/run_simulation.h"

namespace tb {

bool loadRecording(const std::string& path, replay::RunRecording& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!replay::readFile(path, bytes, error)) return false;
  // Decoding is given this build's game version to check against. A refusal leaves `out` untouched
  // and passes the decoder's reason on.
  replay::Decoded decoded = replay::decode(bytes, kGameVersion);
  if (!decoded.recording) {
    error = decoded.error;
    return false;
  }
  out = std::move(*decoded.recording);
  return true;
}

ReplayResult replayHeadless(const replay::RunRecording& recording) {
  ReplayResult result;
  // The timer starts before the simulation is built, so wallSeconds includes setting up the world
  // as well as playing the frames.
  const auto started = std::chrono::steady_clock::now();
  verify::RunSimulation simulation(recording);
  simulation.begin();
  replay::RunReplayer& player = simulation.player();
  while (player.nextFrame(simulation.world())) ++result.frames;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Read after the loop, when nextFrame has returned false and the run is played to its end.
  result.outcome = player.outcome();
  result.matches = player.matches();
  return result;
}

namespace {

void printOutcome(std::ostream& out, const char* label, const replay::RunOutcome& o) {
  out << label << ": distance " << o.distance << " m, coins " << o.coins << ", fall frame " << o.fallFrame
      << ", revives " << o.revives << ", jumps " << o.jumps << ", boosts " << o.boosts << "\n";
}

}  // namespace

int runReplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
  replay::RunRecording recording;
  std::string error;
  if (!loadRecording(options.replay, recording, error)) {
    err << "tottlebear: cannot replay " << options.replay << ": " << error << "\n";
    return 2;
  }
  // The window playback returns its own status; the statistics and the verdict lines below belong
  // to headless replays.
  if (!options.headless) return runWindowReplay(options, recording);
  setLogToStderr(false);
  const ReplayResult r = replayHeadless(recording);
  if (options.stats) {
    printOutcome(out, "replay", r.outcome);
    printOutcome(out, "recorded", recording.outcome);
    out << "stats: frames " << r.frames << ", wall " << r.wallSeconds << " s\n";
  }
  out << (r.matches ? "replay matches the recording\n" : "replay differs from the recording\n");
  return r.matches ? 0 : 1;
}

}  // namespace tb
