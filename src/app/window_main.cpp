// The game in a window: the front end drives the runtime one frame per display refresh, or
// renders a fixed number of frames (optionally under a scenario) and saves the last as PNG.
#include "app/window_main.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "app/game_runtime.h"
#include "app/log_file.h"
#include "app/scenario/scenario_runner.h"
#include "platform/core/log.h"
#include "platform/services/screen_capture.h"
#include "replay/run_replayer.h"
#include "verify/run_simulation.h"

#ifdef TB_HAS_FRONTEND
#include "frontend/frontend.h"
#endif

namespace tb {

#ifndef TB_HAS_FRONTEND
int runWindow(AppOptions&) {
  std::cerr << "tottlebear: built without the front end; use --headless --scenario FILE\n";
  return 2;
}
int runWindowReplay(const AppOptions&, const replay::RunRecording&) {
  std::cerr << "tottlebear: built without the front end; use --headless --replay FILE\n";
  return 2;
}
#else

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// --stats, at the end: frame times over the last 600 frames.
void printStats(const Frontend& frontend, std::ostream& out) {
  const auto& all = frontend.frameMillis();
  if (all.empty()) return;
  std::vector<double> last(all.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(all.size(), 600)), all.end());
  std::sort(last.begin(), last.end());
  auto at = [&](double q) {
    return last[std::min(last.size() - 1, static_cast<std::size_t>(q * static_cast<double>(last.size())))];
  };
  out << "frames: " << last.size() << ", frame time median " << at(0.5) << " ms, 99th percentile " << at(0.99)
      << " ms\n";
}

// The window's size from the settings; a size no screen has keeps the default, with a warning.
void windowSize(const Settings& settings, int& width, int& height) {
  constexpr int kSmallest = 160, kLargest = 16384;
  const int w = settings.getInt("window.width", -1), h = settings.getInt("window.height", -1);
  if (w < kSmallest || h < kSmallest || w > kLargest || h > kLargest) {
    logWarning("settings: window size " + settings.get("window.width") + "x" + settings.get("window.height") +
               " is out of range (" + std::to_string(kSmallest) + " to " + std::to_string(kLargest) + "); keeping " +
               std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  width = w;
  height = h;
}

int playLoop(Frontend& frontend, GameRuntime& runtime) {
  World& world = runtime.world();
  auto last = Clock::now();
  while (frontend.pumpEvents(world) && !world.quitRequested()) {
    const auto now = Clock::now();
    // In whole microseconds, the rest carried to the next frame: a run's recording keeps such a
    // step as a small count.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last);
    const float dt = std::clamp(std::chrono::duration<float>(micros).count(), 0.0f, 0.1f);
    last += micros;
    runtime.frame(dt);
    // Without a display that waits for vsync, keep to about 60 frames per second.
    const double spent = millisSince(now);
    if (spent < 15.5) SDL_Delay(static_cast<Uint32>(16.6 - spent));
  }
  return 0;
}

int screenshotRun(Frontend& frontend, GameRuntime& runtime, const AppOptions& options) {
  int status = 0;
  if (!options.scenario.empty()) status = scenario::runScenarioFile(runtime, options.scenario, false, std::cout);
  const int frames = std::max(options.frames, frontend.framesRendered() > 0 ? 0 : 1);
  for (int i = 0; i < frames && !runtime.world().quitRequested(); ++i) {
    // Under a scenario the screen keeps the scenario's size; otherwise it is the window's.
    if (options.scenario.empty()) frontend.pumpEvents(runtime.world());
    runtime.frame(1.0f / 60.0f);
  }
  const RgbaImage image = frontend.capture().captureFrame();
  if (!writePng(options.screenshot, image)) return status ? status : 1;
  std::cout << "screenshot: " << options.screenshot << " (" << image.width << "x" << image.height << ")\n";
  return status;
}

// A scenario in a window plays at its frame time so it can be watched; the window keeps
// answering (closing it stops the script) and stays open for play once the script is done.
int watchedScenarioRun(Frontend& frontend, GameRuntime& runtime, const AppOptions& options) {
  bool open = true;
  const int status = scenario::runScenarioFile(runtime, options.scenario, options.stats, std::cout, true, [&] {
    open = frontend.pumpWindowEvents();
    return open;
  });
  if (open) playLoop(frontend, runtime);
  return status;
}

}  // namespace

int runWindow(AppOptions& options) {
  const auto started = Clock::now();
  const bool screenshot = !options.screenshot.empty();
  // A screenshot run never touches the player's own profile unless told to.
  const bool temporary = screenshot && !options.dataDir;
  RuntimeConfig config;
  config.headless = false;
  config.dataDir =
      options.dataDir ? *options.dataDir : (temporary ? freshTempDir("tottlebear-shot-") : defaultDataDir());
  // A data folder given keeps the whole run, its cache too, as a headless run does.
  config.cacheDir = options.dataDir || temporary ? config.dataDir / "cache" : defaultCacheDir();
  // The game's own lines go to its log file; standard error keeps to what went wrong.
  auto logFile = std::make_unique<LogFile>(config.dataDir / "tottlebear.log");
  if (!options.verbose) setStderrLevel(LogLevel::Warning);
  Frontend frontend;
  Frontend::Options fo;
  windowSize(options.settings, fo.width, fo.height);
  fo.vsync = !screenshot;
  fo.audio = !screenshot;  // a screenshot has no use for a sound device
  fo.cacheDir = config.cacheDir;
  fo.width = options.settings.getInt("window.width", fo.width);
  fo.height = options.settings.getInt("window.height", fo.height);
  std::string error;
  if (!frontend.open(fo, error)) {
    std::cerr << "tottlebear: " << error << "\n";
    return 1;
  }
  config.settings = options.settings;
  config.keepLogBook = !options.scenario.empty();
  int status = 0;
  {
    GameRuntime runtime(config);
    frontend.attach(runtime.world());
    runtime.start(options.startScene);
    // The first frame, drawn before anything else happens; under a scenario its first lines come
    // first (as headless), so what they store reaches the start scene.
    if (options.scenario.empty()) {
      runtime.frame(0.0f);
      // Printed at once, so a launcher timing the start from outside can read it as it comes.
      if (options.stats) std::cout << "first frame: " << millisSince(started) << " ms after start" << std::endl;
    }
    if (screenshot)
      status = screenshotRun(frontend, runtime, options);
    else if (!options.scenario.empty())
      status = watchedScenarioRun(frontend, runtime, options);
    else
      status = playLoop(frontend, runtime);
    frontend.detach(runtime.world());
  }
  if (options.stats) printStats(frontend, std::cout);
  logFile.reset();
  if (temporary) {
    std::error_code ec;
    std::filesystem::remove_all(config.dataDir, ec);
  }
  return status;
}

int runWindowReplay(const AppOptions& options, const replay::RunRecording& recording) {
  if (!options.verbose) setStderrLevel(LogLevel::Warning);
  Frontend frontend;
  Frontend::Options fo;
  // The window takes the recorded screen's shape, so the interface lies where it lay.
  fo.width = recording.start.screenWidth;
  fo.height = recording.start.screenHeight;
  fo.cacheDir = defaultCacheDir();
  std::string error;
  if (!frontend.open(fo, error)) {
    std::cerr << "tottlebear: " << error << "\n";
    return 1;
  }
  bool matches = false;
  {
    // Recording services: a replay reports nothing and saves nothing.
    verify::RunSimulation simulation(recording, verify::RunSimulation::Watched::InAWindow);
    World& world = simulation.world();
    frontend.attach(world);
    simulation.begin();
    replay::RunReplayer& player = simulation.player();
    while (frontend.pumpWindowEvents() && !player.done()) {
      const auto now = Clock::now();
      const float dt = recording.frames[player.frameIndex()].dt;
      player.nextFrame(world);
      const double spent = millisSince(now), due = 1000.0 * dt;
      if (spent < due) SDL_Delay(static_cast<Uint32>(due - spent));
    }
    matches = player.done() && player.matches();
    const replay::RunOutcome& o = player.outcome();
    std::cout << "replay: distance " << o.distance << " m, coins " << o.coins << ", fall frame " << o.fallFrame
              << (player.done() ? (matches ? " (matches the recording)" : " (differs from the recording)")
                                : " (stopped early)")
              << "\n";
    frontend.detach(world);
  }
  return matches ? 0 : 1;
}

#endif

}  // namespace tb
