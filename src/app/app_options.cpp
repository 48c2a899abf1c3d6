/*
 * Turns the command line into an AppOptions and writes the help text that describes it. Parsing
 * goes through the arguments once, then checks which options may go together, and only then fills
 * the settings: the config file first, the --set overrides after it. An override therefore wins
 * over the file wherever it stands on the command line. Nothing here prints or exits; a failure
 * comes back as false with the reason in error.
 */
#include "app/app_options.h"

#include <sstream>

namespace tb {

std::string appUsage() {
  std::ostringstream out;
  out << "usage: tottlebear [options]\n"
         "  --help                 this text\n"
         "  --headless             run without a window (needs --scenario or --replay)\n"
         "  --scenario FILE        drive the game with a scenario script (see docs/scenarios.md)\n"
         "  --replay FILE          play back a run recording (best-run.tbr, last-run.tbr in the data\n"
         "                         folder's replays/); with --headless --stats, print what it reached\n"
         "  --stats                print frames, wall time, frames per second and peaks at the end\n"
         "  --realtime             headless: pace the frames at their frame time, so game time\n"
         "                         follows the wall clock (games racing each other)\n"
         "  --inspect              print every object and its components' fields at the end\n"
         "  --verbose              print every log line (default: warnings and errors; all lines go\n"
         "                         to tottlebear.log in the data folder)\n"
         "  --data-dir DIR         folder for the preferences store, credentials and cache\n"
         "                         (default: the XDG data folder; headless: a new temporary folder)\n"
         "  --config FILE          settings file (default: "
      << defaultConfigFile().string()
      << ")\n"
         "  --set KEY=VALUE        override one setting\n"
         "  --scene N              start in scene N instead of the first scene\n"
         "  --screenshot FILE      render --frames N frames in a window, then write the last as PNG\n"
         "  --frames N\n"
         "settings (key, default):\n";
  // The settings are listed from Settings::known(), so a new one appears by itself, while the
  // options above are plain text to be kept in step with parseAppOptions.
  for (const auto& s : Settings::known())
    out << "  " << s.key << " = " << (s.defaultValue.empty() ? "(empty)" : s.defaultValue) << "\n      " << s.help
        << "\n";
  return out.str();
}

// On false, o may already hold the options read so far. A repeated option overwrites its earlier
// value, except --set, whose values add up.
bool parseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  o.configFile = defaultConfigFile();
  std::vector<std::string> overrides;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on, so the loop does not read the value as an option. The next argument is taken as
    // it stands, even with a leading dash: "--scene -1" yields -1.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--stats")
      o.stats = true;
    else if (a == "--realtime")
      o.realtime = true;
    else if (a == "--inspect")
      o.inspect = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--scenario") {
      if (!value(o.scenario)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      o.dataDir = v;
    } else if (a == "--config") {
      if (!value(v)) return false;
      o.configFile = v;
    } else if (a == "--set") {
      if (!value(v)) return false;
      overrides.push_back(v);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--frames" || a == "--scene") {
      if (!value(v)) return false;
      // stoi throws both for text without a number and for one too large for int. It stops at the
      // first non-digit, so "12x" is read as 12.
      try {
        (a == "--frames" ? o.frames : o.startScene) = std::stoi(v);
      } catch (...) {
        error = a + " needs a number";
        return false;
      }
    } else {
      error = "unknown option " + a + " (see --help)";
      return false;
    }
  }
  // Checked after the loop, so the order of the options does not matter.
  if (o.headless && o.scenario.empty() && o.replay.empty()) {
    error = "--headless needs --scenario FILE or --replay FILE";
    return false;
  }
  if (!o.scenario.empty() && !o.replay.empty()) {
    error = "--scenario and --replay cannot be combined";
    return false;
  }
  o.settings.loadFile(o.configFile);
  // Applied in the order given, so the later of two overrides for one key comes last; the first
  // one refused ends the parse.
  for (const auto& ov : overrides)
    if (!o.settings.apply(ov, error)) return false;
  return true;
}

}  // namespace tb
