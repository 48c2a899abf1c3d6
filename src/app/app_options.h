#pragma once
// The command line of `tottlebear`.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"

namespace tb {

struct AppOptions {
  bool help = false;
  bool headless = false;
  bool stats = false;
  bool realtime = false;  // headless: frames paced at their frame time
  bool inspect = false;   // print every object with its components' fields at the end
  bool verbose = false;   // every log line on standard error, not only warnings and errors
  std::string scenario;
  std::string replay;  // a run recording to play back
  std::optional<std::filesystem::path> dataDir;
  std::filesystem::path configFile;
  std::string screenshot;
  int frames = 0;
  int startScene = -1;  // -1: the game's own first scene
  Settings settings;
};

// Parses argv; false with a message for a bad command line.
bool parseAppOptions(int argc, char** argv, AppOptions& options, std::string& error);
std::string appUsage();

}  // namespace tb
