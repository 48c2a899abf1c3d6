#pragma once
// The SQLite file behind the preferences store: checks it on open, moves an unusable file
// aside, loads every entry and commits changes in one transaction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tb::prefs {

using Value = std::variant<std::int32_t, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

class PrefsDatabase {
 public:
  // Opens (or creates) the file and fills `loaded` with its entries. A file that is not a
  // usable store is renamed to "<file>.corrupt-<timestamp>" and a fresh one is created.
  // Returns null, after one log line, when no file can be used at all.
  static std::unique_ptr<PrefsDatabase> open(const std::filesystem::path& path, Entries& loaded);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // One transaction: optionally delete every row, then write each changed key (its value from
  // `entries`, or a delete when it is no longer there). False, rolled back, on any failure.
  bool commit(bool clearAll, const KeySet& changed, const Entries& entries);

 private:
  PrefsDatabase(sqlite3* db, std::filesystem::path path);
  bool prepareStatements();
  bool step(sqlite3_stmt* statement);

  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace tb::prefs
