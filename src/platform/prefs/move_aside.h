#pragma once
// Moving an unusable data file out of the way, so a fresh one can start and nothing is lost.
#include <filesystem>
#include <optional>
#include <string>

namespace tb {

// Renames the file (and its SQLite journal files "-wal" and "-shm") to
// "<file>.corrupt-<UTC timestamp>", or that name with "-2", "-3"... when taken. Never deletes
// anything. The new path, or nothing with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& error);

}  // namespace tb
