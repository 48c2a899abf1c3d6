#pragma once
// The game's log file in its data folder: every line logged while it is open, with the time and
// the level, so standard error can stay quiet. Past `maxBytes` the file is rotated:
// tottlebear.log becomes tottlebear.log.1, the older ones move up, and the oldest of `keep` goes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/core/log.h"

namespace tb {

class LogFile {
 public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 1u << 20;
  static constexpr int kDefaultKeep = 3;

  // Opens (appends to) `path`; a file that cannot be opened is reported on standard error once
  // and the game goes on without it.
  explicit LogFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool isOpen() const { return out_.is_open(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  void write(LogLevel level, std::string_view line);
  void rotate();

  const std::filesystem::path path_;
  const std::uintmax_t maxBytes_;
  const int keep_;
  std::ofstream out_;
  std::uintmax_t written_ = 0;
  int sinkId_ = 0;
};

}  // namespace tb
