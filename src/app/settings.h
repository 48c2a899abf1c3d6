#pragma once
// Settings of the platform components: server addresses, ad units, store link, service
// identifiers. One file in the user's config folder ("key = value" lines, # comments), with
// defaults for every key, overridable on the command line.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tb {

struct SettingInfo {
  std::string key;
  std::string defaultValue;
  std::string help;
};

class Settings {
 public:
  Settings();

  // Every setting the game knows, with its default and a line of help.
  static const std::vector<SettingInfo>& known();

  // Reads a settings file over the defaults. A missing file is fine; a malformed line or an
  // unknown key is skipped with a log line naming the file and line.
  void loadFile(const std::filesystem::path& path);
  // "key=value" from the command line; false with a reason for an unknown key or a bad form.
  bool apply(const std::string& assignment, std::string& error);

  const std::string& get(const std::string& key) const;
  int getInt(const std::string& key, int fallback) const;
  void set(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    given_[key] = true;
  }
  // Whether a file, the command line or the program gave the key (even its default value).
  bool given(const std::string& key) const { return given_.count(key) > 0; }

 private:
  std::map<std::string, std::string> values_;
  std::map<std::string, bool> given_;
};

// The XDG folders of the game: config, data (preferences store, credentials) and cache.
std::filesystem::path defaultConfigFile();
std::filesystem::path defaultDataDir();
std::filesystem::path defaultCacheDir();
// A new empty folder under the system's temporary folder, named "<prefix><random>".
std::filesystem::path freshTempDir(const std::string& prefix);

}  // namespace tb
