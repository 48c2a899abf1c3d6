/*
 * Renames an unusable data file to a free name beside it, then takes its SQLite side files along.
 * The main file goes first: if that rename fails, the function returns early and the side files
 * stay with their database.
 */
#include "platform/prefs/move_aside.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace tb {
namespace fs = std::filesystem;

namespace {

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
  const std::string base = path.string() + ".corrupt-" + timestamp();
  fs::path target = base;
  std::error_code ec;
  // Each try starts from base, so a second collision gives "-3" and not "-2-3".
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A stale write-ahead log must not be replayed into the fresh file.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = path.string() + suffix;
    // SQLite pairs a log with its database by name, so the side files take the new name plus their
    // suffix.
    if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
  }
  return target;
}

}  // namespace tb
