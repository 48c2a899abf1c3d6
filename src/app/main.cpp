// tottlebear: the game in a window, or headless under a scenario script.
#include <filesystem>
#include <iostream>

#include "app/app_options.h"
#include "app/debug_listing.h"
#include "app/game_runtime.h"
#include "app/replay_run.h"
#include "app/scenario/scenario_runner.h"
#include "app/window_main.h"

namespace {

int runHeadless(tb::AppOptions& options) {
  const bool temporary = !options.dataDir;
  tb::RuntimeConfig config;
  config.headless = true;
  // Without a data folder on the command line the run gets a fresh one, so no earlier profile can
  // influence the scenario.
  config.dataDir = temporary ? tb::freshTempDir("tottlebear-") : *options.dataDir;
  config.cacheDir = config.dataDir / "cache";
  config.settings = options.settings;
  config.keepLogBook = true;
  int status = 0;
  {
    tb::setLogToStderr(false);
    // The runtime takes a copy of config, which leaves config.dataDir usable for the removal
    // below.
    tb::GameRuntime runtime(config);
    runtime.start(options.startScene);
    status = tb::scenario::runScenarioFile(runtime, options.scenario, options.stats, std::cout, options.realtime);
    if (options.inspect) tb::printDebugListing(runtime.world(), std::cout);
  }
  // The inner block has ended by now, so the runtime is destroyed and its store closed before the
  // folder goes. With the error_code a failed removal does not throw, and the scenario's status is
  // returned regardless.
  if (temporary) {
    std::error_code ec;
    std::filesystem::remove_all(config.dataDir, ec);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  tb::AppOptions options;
  std::string error;
  if (!tb::parseAppOptions(argc, argv, options, error)) {
    std::cerr << "tottlebear: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << tb::appUsage();
    return 0;
  }
  // Tested before headless because a replay can run either way; runReplay looks at
  // options.headless itself.
  if (!options.replay.empty()) return tb::runReplay(options, std::cout, std::cerr);
  if (options.headless) return runHeadless(options);
  return tb::runWindow(options);
}
