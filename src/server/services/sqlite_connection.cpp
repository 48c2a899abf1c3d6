/*
 * Wraps the SQLite C API so that failures become SqliteError and handles are released by
 * destructors. prepare() hands out a statement from the connection's cache, the caller binds and
 * steps it, and leaving scope resets it for the next use. The connection is opened without
 * SQLite's own mutex, so only one thread may use it at a time.
 */
#include "server/services/sqlite_connection.h"

namespace tb::services {
namespace {

void check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK) throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc);
}

}  // namespace

Statement& Statement::bind(int index, std::int64_t value) {
  check(sqlite3_db_handle(stmt_), sqlite3_bind_int64(stmt_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may go
  // away before the statement is stepped.
  check(sqlite3_db_handle(stmt_),
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT), "bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  check(sqlite3_db_handle(stmt_),
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT), "bind");
  return *this;
}

Statement& Statement::bindNull(int index) {
  check(sqlite3_db_handle(stmt_), sqlite3_bind_null(stmt_, index), "bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqliteError(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)), rc);
}

void Statement::run() {
  while (step()) {
  }
}

std::int64_t Statement::columnInt(int index) const { return sqlite3_column_int64(stmt_, index); }

std::string Statement::columnText(int index) const {
  // The text is fetched before its length, because fetching it may convert the value and change
  // the byte count.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
}

std::string Statement::columnBlob(int index) const {
  // SQLite gives a null pointer for NULL and for a zero-length blob alike; columnIsNull() tells
  // them apart.
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
}

bool Statement::columnIsNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

SqliteConnection::SqliteConnection(const std::string& path) {
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle that must be closed. The message belongs to that
    // handle, so it is copied first.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError("cannot open the services database: " + message, rc);
  }
  // Writers from other connections wait instead of failing at once.
  sqlite3_busy_timeout(db_, 10000);
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::exec(const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteError(message, rc);
  }
}

// Equal SQL text shares one sqlite3_stmt, so two results for the same text must not be alive at
// once: they would overwrite each other's bindings and position.
BoundStatement SqliteConnection::prepare(const char* sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), "prepare");
    it = cache_.emplace(sql, stmt).first;
  }
  return BoundStatement(it->second);
}

void SqliteConnection::onWalCommit(std::function<void(int pages)> hook) {
  walHook_ = std::move(hook);
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteConnection*>(self)->walHook_(pages);
        return SQLITE_OK;
      },
      this);
}

void SqliteConnection::checkpointPassive() {
  check(db_, sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr), "checkpoint");
}

Transaction::Transaction(SqliteConnection& db, Mode mode) : db_(db) {
  db_.exec(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.exec("ROLLBACK");
  } catch (const SqliteError&) {
    // The failed statement may already have ended the transaction.
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // Reached only if COMMIT succeeded; when it throws, open_ stays true and the destructor rolls
  // back.
  open_ = false;
}

}  // namespace tb::services
