/*
 * Binds the in-memory preference map to one SQLite table with a row per key. Opening validates the
 * file, creates the table in an empty database and loads the rows; if any of that fails, the file
 * is moved aside and the same steps run once more on a new one. The object then owns the
 * connection and three prepared statements, which commit() reuses inside a single transaction.
 * Loading and committing must agree on the kind numbers and on the column order.
 */
#include "platform/prefs/prefs_database.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/move_aside.h"

namespace tb::prefs {
namespace fs = std::filesystem;
namespace {

// Must match the user_version written by createSchema(), or a newly created store would be
// rejected at its next open.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
// These numbers are stored in the file and repeated in the table's CHECK, so changing one would
// make existing rows load as another type.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// Owns a prepared statement for the length of one query.
class Query {
 public:
  // A failed prepare leaves the statement null; next() then reports SQLITE_ERROR, so callers need
  // to check only the step result.
  Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Query() { sqlite3_finalize(statement_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool ok() const { return statement_ != nullptr; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int next() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  sqlite3_stmt* get() const { return statement_; }
  std::string text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The byte count is asked for after the text conversion, so it fits the converted text. Using
    // it keeps any NUL characters inside a string. A NULL column gives an empty string.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string lastError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The reason the file is not a usable store, or nothing when it is (an empty database counts:
// it gets the schema).
std::optional<std::string> checkFile(sqlite3* db, bool& empty) {
  {
    // A sound database gives the single row "ok". A file that is not a database fails at the
    // prepare or the step and is reported through lastError().
    Query q(db, "PRAGMA integrity_check");
    if (q.next() != SQLITE_ROW) return lastError(db);
    std::string verdict = q.text(0);
    if (verdict != "ok") return "integrity check failed: " + verdict;
  }
  Query count(db, "SELECT count(*) FROM sqlite_schema");
  if (count.next() != SQLITE_ROW) return lastError(db);
  empty = sqlite3_column_int(count.get(), 0) == 0;
  // A new file has user_version 0 and no table, so it has to leave before the checks below, which
  // would reject it.
  if (empty) return std::nullopt;

  Query version(db, "PRAGMA user_version");
  if (version.next() != SQLITE_ROW) return lastError(db);
  if (sqlite3_column_int(version.get(), 0) != kSchemaVersion) return "not a preferences store (unknown version)";
  Query columns(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
  std::string names;
  while (columns.next() == SQLITE_ROW) names += columns.text(0) + ",";
  // Every name is followed by a comma, hence the trailing one. A missing table gives no rows and
  // so an empty string, which also fails here.
  if (names != "key,kind,value,") return "not a preferences store (unexpected tables)";
  return std::nullopt;
}

// Table and version are set in one transaction, so an interrupted creation cannot leave a table
// without its version. The value column has no declared type, so SQLite stores integers, reals and
// text as they were bound: the string "12" stays text.
bool createSchema(sqlite3* db) {
  return exec(db,
              "BEGIN;"
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)),"
              " value) WITHOUT ROWID;"
              "PRAGMA user_version = 1;"
              "COMMIT;");
}

std::optional<std::string> loadEntries(sqlite3* db, Entries& out) {
  Query q(db, "SELECT key, kind, value FROM prefs");
  int rc;
  while ((rc = q.next()) == SQLITE_ROW) {
    std::string key = q.text(0);
    switch (sqlite3_column_int(q.get(), 1)) {
      case kInt:
        out.insert_or_assign(std::move(key), Value{sqlite3_column_int(q.get(), 2)});
        break;
      case kFloat: {
        // SQLite keeps a NaN as NULL.
        const float f = sqlite3_column_type(q.get(), 2) == SQLITE_NULL
                            ? std::numeric_limits<float>::quiet_NaN()
                            : static_cast<float>(sqlite3_column_double(q.get(), 2));
        out.insert_or_assign(std::move(key), Value{f});
        break;
      }
      case kString:
        out.insert_or_assign(std::move(key), Value{q.text(2)});
        break;
      default:
        // A row of an unknown kind is skipped and does not fail the load.
        break;
    }
  }
  // The loop also ends on an error, so only SQLITE_DONE proves that all rows were read.
  if (rc != SQLITE_DONE) return lastError(db);
  return std::nullopt;
}

// Opens the file as a store. Checks run before anything is written, so an unusable file is
// moved aside exactly as it was found.
sqlite3* tryOpen(const fs::path& path, Entries& loaded, std::string& reason) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    reason = lastError(db);
    // SQLite normally hands back a handle even when opening fails; it holds the message read above
    // and still has to be closed.
    sqlite3_close(db);
    return nullptr;
  }
  // Set before the first query, so that a lock held by another connection is waited on for up to
  // 2000 ms before it counts as a failure.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  bool empty = false;
  auto problem = checkFile(db, empty);
  // FULL: each flush is synced to the disk, so a commit survives a killed process and also a
  // power loss; flushes are rare (pause, purchases), so the sync costs little.
  if (!problem && (!exec(db, "PRAGMA journal_mode = WAL") || !exec(db, "PRAGMA synchronous = FULL")))
    problem = lastError(db);
  if (!problem && empty && !createSchema(db)) problem = lastError(db);
  if (!problem) problem = loadEntries(db, loaded);
  if (problem) {
    reason = *problem;
    // Loading may have stopped halfway; the partial entries must not mix with those of the next
    // attempt.
    loaded.clear();
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// SQLITE_STATIC means SQLite keeps the pointer without copying, so the text must stay alive and
// unchanged until step() has run and cleared the bindings. In commit() it belongs to the caller's
// key set and entry map, which outlive each step.
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(const fs::path& path, Entries& loaded) {
  const std::string where = path.string();
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    logWarning("preferences: cannot create the folder of " + where + " (" + ec.message() +
               "); keeping preferences in memory only");
    return nullptr;
  }
  // Something that exists but is not a regular file, such as a directory, is left in place and not
  // renamed.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    logWarning("preferences: " + where + " is not a file; keeping preferences in memory only");
    return nullptr;
  }

  std::string reason;
  sqlite3* db = tryOpen(path, loaded, reason);
  if (!db) {
    std::string error;
    const auto aside = moveAside(path, error);
    if (!aside) {
      logWarning("preferences: " + where + " is unusable (" + reason + ") and cannot be moved aside (" + error +
                 "); keeping preferences in memory only");
      return nullptr;
    }
    // The second failure goes into error, so reason still holds why the original file was rejected
    // and the log can give both.
    db = tryOpen(path, loaded, error);
    if (!db) {
      logWarning("preferences: " + where + " is unusable (" + reason + "), moved aside to " + aside->string() +
                 ", and a fresh store cannot be created (" + error + "); keeping preferences in memory only");
      return nullptr;
    }
    logWarning("preferences: " + where + " is unusable (" + reason + "); moved aside to " + aside->string() +
               " and started a fresh store");
  }

  // The constructor is private, so make_unique cannot reach it. From here the object owns db, and
  // returning null below closes the connection.
  std::unique_ptr<PrefsDatabase> store(new PrefsDatabase(db, path));
  if (!store->prepareStatements()) {
    logWarning("preferences: cannot prepare statements for " + where + " (" + lastError(db) +
               "); keeping preferences in memory only");
    return nullptr;
  }
  return store;
}

PrefsDatabase::PrefsDatabase(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

// Statements go first, because sqlite3_close refuses to close a connection that still has
// unfinalized ones. Finalizing null does nothing, so this also works when only some statements
// were prepared.
PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  sqlite3_close(db_);
}

bool PrefsDatabase::prepareStatements() {
  auto prepare = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &upsert_) &&
         prepare("DELETE FROM prefs WHERE key = ?1", &erase_) && prepare("DELETE FROM prefs", &eraseAll_);
}

// Runs a statement that returns no rows and readies it for the next key. Without the reset, the
// next bind on it would be refused; clearing the bindings drops the pointers left by bindText().
bool PrefsDatabase::step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool PrefsDatabase::commit(bool clearAll, const KeySet& changed, const Entries& entries) {
  // IMMEDIATE takes the write lock at once, so another writer is met here and not partway through
  // the changes.
  bool ok = exec(db_, "BEGIN IMMEDIATE");
  // The wipe must precede the per-key writes, or it would delete the values set after deleteAll().
  if (ok && clearAll) ok = step(eraseAll_);
  for (auto it = changed.begin(); ok && it != changed.end(); ++it) {
    const std::string& key = *it;
    const auto entry = entries.find(key);
    // With changed = {"coins", "hat"} and only "coins" = 5 in entries, "coins" is written as kind
    // 0, value 5, and "hat" is deleted.
    if (entry == entries.end()) {
      bindText(erase_, 1, key);
      ok = step(erase_);
      continue;
    }
    bindText(upsert_, 1, key);
    const Value& value = entry->second;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert_, 2, kInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(upsert_, 2, kFloat);
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      sqlite3_bind_int(upsert_, 2, kString);
      bindText(upsert_, 3, std::get<std::string>(value));
    }
    ok = step(upsert_);
  }
  if (ok) ok = exec(db_, "COMMIT");
  if (!ok) {
    logWarning("preferences: flush of " + path_.string() + " failed (" + lastError(db_) +
               "); changes kept for the next flush");
    // Autocommit is off only while a transaction is open. If BEGIN failed, or SQLite has already
    // rolled back by itself, there is nothing to undo. The message is read first because ROLLBACK
    // would replace it.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  }
  return ok;
}

}  // namespace tb::prefs
