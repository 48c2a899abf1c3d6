#pragma once
// A thin RAII layer over one SQLite connection. Every statement is prepared once per
// connection and bound by parameter, never assembled from input.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tb::services {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, const std::string& value);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);

  // True while a row is available.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  std::int64_t columnInt(int index) const;
  std::string columnText(int index) const;
  std::string columnBlob(int index) const;
  bool columnIsNull(int index) const;

 private:
  sqlite3_stmt* stmt_;
};

// Resets and clears a cached statement when it goes out of scope.
class BoundStatement {
 public:
  explicit BoundStatement(sqlite3_stmt* stmt) : statement_(stmt), raw_(stmt) {}
  ~BoundStatement() {
    sqlite3_reset(raw_);
    sqlite3_clear_bindings(raw_);
  }
  BoundStatement(const BoundStatement&) = delete;
  BoundStatement& operator=(const BoundStatement&) = delete;
  Statement* operator->() { return &statement_; }
  Statement& operator*() { return statement_; }

 private:
  Statement statement_;
  sqlite3_stmt* raw_;
};

class SqliteConnection {
 public:
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void exec(const char* sql);
  BoundStatement prepare(const char* sql);
  std::int64_t changes() const { return sqlite3_changes64(db_); }
  bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
  // Called after each commit with the size of the write-ahead log in pages. Setting it turns
  // SQLite's own checkpoints off for this connection: the hook decides when they happen.
  void onWalCommit(std::function<void(int pages)> hook);
  // Copies what it can of the write-ahead log into the database without blocking writers.
  void checkpointPassive();

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string_view, sqlite3_stmt*> cache_;  // keyed by the SQL text, a literal
  std::function<void(int)> walHook_;
};

// BEGIN ... COMMIT, rolled back when left without commit (an error on the way). Writers begin
// IMMEDIATE so that two read-modify-writes cannot interleave.
class Transaction {
 public:
  enum class Mode { Read, Write };
  explicit Transaction(SqliteConnection& db, Mode mode = Mode::Write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  SqliteConnection& db_;
  bool open_ = true;
};

}  // namespace tb::services
