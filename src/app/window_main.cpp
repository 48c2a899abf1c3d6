// The game in a window: the front end drives the runtime one frame per display refresh, or
// renders a fixed number of frames (optionally under a scenario) and saves the last as PNG.
#include "app/window_main.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "app/game_runtime.h"
#include "app/scenario/scenario_runner.h"
#include "platform/core/log.h"
#include "platform/services/screen_capture.h"

#ifdef TB_HAS_FRONTEND
#include "frontend/frontend.h"
#endif

namespace tb {

#ifndef TB_HAS_FRONTEND
int runWindow(AppOptions&) {
  std::cerr << "tottlebear: built without the front end; use --headless --scenario FILE\n";
  return 2;
}
#else

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::filesystem::path scratchDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = std::filesystem::temp_directory_path() / ("tottlebear-shot-" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directories(dir, ec)) return dir;
  }
  return std::filesystem::temp_directory_path() / "tottlebear-shot";
}

struct FrameTimes {
  std::vector<double> millis;
  double firstFrame = -1.0;

  void print(std::ostream& out) {
    out << "first frame: " << firstFrame << " ms after start\n";
    if (millis.empty()) return;
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))]; };
    out << "frames: " << sorted.size() << ", frame time median " << at(0.5) << " ms, 99th percentile " << at(0.99)
        << " ms\n";
  }
};

// One frame of the runtime, timed; the render callback draws and shows it.
void timedFrame(GameRuntime& runtime, float dt, FrameTimes& times, Clock::time_point started) {
  const auto t = Clock::now();
  runtime.frame(dt);
  times.millis.push_back(millisSince(t));
  if (times.firstFrame < 0.0) times.firstFrame = millisSince(started);
}

int playLoop(Frontend& frontend, GameRuntime& runtime, FrameTimes& times, Clock::time_point started) {
  World& world = runtime.world();
  auto last = Clock::now();
  while (frontend.pumpEvents(world) && !world.quitRequested()) {
    const auto now = Clock::now();
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
    last = now;
    timedFrame(runtime, dt, times, started);
    // Without a display that waits for vsync, keep to about 60 frames per second.
    const double spent = millisSince(now);
    if (spent < 15.5) SDL_Delay(static_cast<Uint32>(16.6 - spent));
  }
  return 0;
}

int screenshotRun(Frontend& frontend, GameRuntime& runtime, const AppOptions& options, FrameTimes& times,
                  Clock::time_point started) {
  int status = 0;
  if (!options.scenario.empty()) status = scenario::runScenarioFile(runtime, options.scenario, false, std::cout);
  const int frames = std::max(options.frames, frontend.framesRendered() > 0 ? 0 : 1);
  for (int i = 0; i < frames && !runtime.world().quitRequested(); ++i) {
    // Under a scenario the screen keeps the scenario's size; otherwise it is the window's.
    if (options.scenario.empty()) frontend.pumpEvents(runtime.world());
    timedFrame(runtime, 1.0f / 60.0f, times, started);
  }
  const RgbaImage image = frontend.capture().captureFrame();
  if (!writePng(options.screenshot, image)) return status ? status : 1;
  std::cout << "screenshot: " << options.screenshot << " (" << image.width << "x" << image.height << ")\n";
  return status;
}

}  // namespace

int runWindow(AppOptions& options) {
  const auto started = Clock::now();
  const bool screenshot = !options.screenshot.empty();
  Frontend frontend;
  Frontend::Options fo;
  fo.vsync = !screenshot;
  std::string error;
  if (!frontend.open(fo, error)) {
    std::cerr << "tottlebear: " << error << "\n";
    return 1;
  }
  // A screenshot run never touches the player's own profile unless told to.
  const bool temporary = screenshot && !options.dataDir;
  RuntimeConfig config;
  config.headless = false;
  config.dataDir = options.dataDir ? *options.dataDir : (temporary ? scratchDir() : defaultDataDir());
  config.cacheDir = temporary ? config.dataDir / "cache" : defaultCacheDir();
  config.settings = options.settings;
  int status = 0;
  FrameTimes times;
  {
    GameRuntime runtime(config);
    frontend.attach(runtime.world());
    runtime.start(options.startScene);
    status = screenshot ? screenshotRun(frontend, runtime, options, times, started)
                        : playLoop(frontend, runtime, times, started);
    frontend.detach(runtime.world());
  }
  if (options.stats) times.print(std::cout);
  if (temporary) {
    std::error_code ec;
    std::filesystem::remove_all(config.dataDir, ec);
  }
  return status;
}

#endif

}  // namespace tb
