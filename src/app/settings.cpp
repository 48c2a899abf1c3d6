/*
 * Holds the settings as text in one map keyed by name and finds the folders where the game keeps
 * its files. A table of known keys seeds that map with defaults; a settings file and single
 * assignments then both go through `apply`, which overwrites values and marks their keys as given.
 * The last write wins, so the caller's order of calls decides which source has priority. Readers
 * get the text back, or a number parsed from it at each call.
 */
#include "app/settings.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "platform/services/game_service_ids.h"

namespace tb {

namespace {

// Strips the carriage return too, so a file with Windows line endings reads the same. Inner blanks
// stay: " a b \r" gives "a b".
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// An empty variable counts as unset. With XDG_CONFIG_HOME=/x the result is /x/tottlebear; without
// it, HOME=/home/u and ".config" give /home/u/.config/tottlebear.
std::filesystem::path xdg(const char* variable, const char* fallbackUnderHome) {
  if (const char* v = std::getenv(variable); v && *v) return std::filesystem::path(v) / "tottlebear";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / fallbackUnderHome / "tottlebear";
  return std::filesystem::temp_directory_path() / "tottlebear";
}

}  // namespace

// Built once, at the first call, and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<SettingInfo>& Settings::known() {
  static const std::vector<SettingInfo> table = [] {
    std::vector<SettingInfo> t = {
        {"rooms.server", "", "host:port of the rooms service; empty starts one inside the game on loopback"},
        {"rooms.port", "5055",
         "UDP port of the rooms service started inside the game (headless runs: any free port unless given)"},
        {"rooms.send_rate", "20", "state streams sent per second"},
        {"services.url", "", "http://host:port of the game-services server; empty starts one inside the game"},
        {"services.port", "0", "port of the game-services server started inside the game (0: any free port)"},
        {"ads.published", "true", "true: the game's own ad units below; false: the ads service's test units"},
        {"ads.banner_unit", "tottle-banner", "the game's ad unit of the bottom banner"},
        {"ads.interstitial_unit", "tottle-interstitial", "the game's ad unit of the interstitial"},
        {"ads.rewarded_unit", "tottle-rewarded", "the game's ad unit of every rewarded video"},
        {"ads.banner_test_unit", "test-banner", "the ads service's test unit of the banner"},
        {"ads.interstitial_test_unit", "test-interstitial", "the ads service's test unit of the interstitial"},
        {"ads.rewarded_test_unit", "test-rewarded", "the ads service's test unit of rewarded videos"},
        {"ads.fill_rate", "1",
         "share of ad requests the desktop's house ads fill, 0 to 1 (below 1 some fail to load, as with no fill)"},
        {"store.link", "https://tottlebear.example/download",
         "the game's store page: named in shared challenges, opened by the update notice"},
        {"window.width", "540", "window width in pixels"},
        {"window.height", "960", "window height in pixels"},
        {"debug.signin_panel", "0", "1 draws the diagnostic sign-in panel over the main menu"},
        {"debug.lobby_controller", "",
         "GameLobby or botSystemController: that lobby controller joins the rooms service from the main menu "
         "(versions 0.9 and 1.0), empty: none"},
        {"run.controller", "1",
         "the run controller: 1 steps by the two tap areas, 2 reads the touches itself (also in the settings "
         "panel; given here, it replaces the panel's choice at launch)"},
        {"debug.log_text", "0", "1 shows the run's debug line (the bear's state) at the bottom of the run screen"},
    };
    // The services project's identifiers; our own server issues them under these names.
    t.push_back({"ids." + std::string(GameServiceIds::Names::leaderboard_farthest_runner),
                 GameServiceIds::Names::leaderboard_farthest_runner, "identifier of the farthest-run leaderboard"});
    // The name serves as both key suffix and default value, so an identifier stands for itself
    // until a setting replaces it.
    for (const char* name : GameServiceIds::Names::achievements)
      t.push_back({"ids." + std::string(name), name, "identifier of that achievement"});
    return t;
  }();
  return table;
}

// Leaves `given_` empty, so `given` can tell a default from a value someone chose.
Settings::Settings() {
  for (const auto& s : known()) values_[s.key] = s.defaultValue;
}

void Settings::loadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    const std::string t = trim(line);
    // Only a # that starts the line makes a comment; one after a value becomes part of that value.
    if (t.empty() || t[0] == '#') continue;
    std::string error;
    if (!apply(t, error))
      logWarning("settings: " + path.string() + " line " + std::to_string(n) + ": " + error + " (skipped)");
  }
}

bool Settings::apply(const std::string& assignment, std::string& error) {
  // Splits at the first =, so a value may contain more of them: "a = b=c" gives key "a" and value
  // "b=c".
  const auto eq = assignment.find('=');
  if (eq == std::string::npos) {
    error = "expected key = value";
    return false;
  }
  const std::string key = trim(assignment.substr(0, eq));
  // Looks the key up with `count` because operator[] would insert an unknown key and make it pass
  // the next time.
  if (!values_.count(key)) {
    error = "unknown setting '" + key + "'";
    return false;
  }
  values_[key] = trim(assignment.substr(eq + 1));
  given_[key] = true;
  return true;
}

const std::string& Settings::get(const std::string& key) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string empty;
  auto it = values_.find(key);
  return it == values_.end() ? empty : it->second;
}

// The whole value must be a number: "540" gives 540, "540px" the fallback. A key left alone yields
// its table default, not the fallback.
int Settings::getInt(const std::string& key, int fallback) const {
  const std::string& v = get(key);
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  // Empty text needs its own test: strtol stops at its terminator just as after a full number, and
  // would pass as 0.
  return v.empty() || *end ? fallback : static_cast<int>(n);
}

std::filesystem::path defaultConfigFile() { return xdg("XDG_CONFIG_HOME", ".config") / "settings.ini"; }
std::filesystem::path defaultDataDir() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path defaultCacheDir() { return xdg("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path freshTempDir(const std::string& prefix) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
    std::error_code ec;
    // True only when this call made the folder, so a name already taken leads to another draw
    // instead of sharing a folder.
    if (std::filesystem::create_directories(dir, ec)) return dir;
  }
  return std::filesystem::temp_directory_path() / (prefix + "run");
}

}  // namespace tb
