#pragma once
// A real services server on loopback (port 0, a fresh database, a clock the test moves) and
// small helpers to speak to it directly or through the client. Every suite built on it runs
// twice: on a SQLite file and on a PostgreSQL database of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engines/private_postgres.h"
#include "platform/core/main_thread_queue.h"
#include "server/services/httplib_include.h"
#include "server/services/services_server.h"
#include "server/services/storage.h"

namespace tb::test {

using Json = nlohmann::json;

// A folder under the system temp dir, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HttpReply {
  int status = 0;
  Json body;
  std::string code() const;  // error.code, or ""
};

// One request to a server on loopback at `port`.
HttpReply httpCall(int port, const std::string& method, const std::string& path, const Json& body = nullptr,
                   const std::string& token = "");

// Cheap hashing and loose rate limits: tests exercise the logic, not the cost.
services::ServicesConfig testConfig(const std::string& database, std::atomic<std::int64_t>& clockMs);
inline services::ServicesConfig testConfig(const std::filesystem::path& dbPath, std::atomic<std::int64_t>& clockMs) {
  return testConfig(dbPath.string(), clockMs);
}

enum class StorageKind { Sqlite, Postgres };
inline auto everyStorage() { return ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres); }
std::string storageName(const ::testing::TestParamInfo<StorageKind>& info);
inline void PrintTo(StorageKind kind, std::ostream* out) {
  *out << (kind == StorageKind::Sqlite ? "SQLite" : "PostgreSQL");
}

// A fresh place for the data: a file in `dir` for SQLite, a database of its own for PostgreSQL
// (empty with `skipReason` set when PostgreSQL cannot run here).
struct TestStore {
  TestStore(StorageKind kind, const TempDir& dir);
  StorageKind kind;
  std::string location;  // the file, or the URL
  std::string skipReason;
  std::unique_ptr<TestDatabase> database;
  // The store itself, for tests below the routes.
  std::shared_ptr<services::ServicesStorage> open() const;
};

// Players made straight in a store, named Bear0, Bear1, ... with public ids p1000, p1001, ...
struct StoredPlayer {
  std::int64_t key;
  std::string id;
};
std::vector<StoredPlayer> addPlayers(services::ServicesStorage& store, int count);

class ServicesFixture : public ::testing::Test {
 protected:
  virtual StorageKind storageKind() const { return StorageKind::Sqlite; }
  void SetUp() override;
  void TearDown() override;
  // Restarts with a changed configuration (keeps the database).
  void restart(const std::function<void(services::ServicesConfig&)>& change);

  HttpReply call(const std::string& method, const std::string& path, const Json& body = nullptr,
                 const std::string& token = "");
  HttpReply raw(const std::string& method, const std::string& path, const std::string& body,
                const std::string& token = "");
  // Registers and answers the session reply (playerId, accessToken, refreshToken...).
  Json registerPlayer(const std::string& name, const std::string& password = "correct horse");
  void advanceClock(std::chrono::milliseconds by) { clockMs_ += by.count(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  // The first column of every row a query answers, read straight from the database.
  std::vector<std::string> query(const std::string& sql);

  TempDir dir_;
  std::unique_ptr<TestStore> store_;
  std::atomic<std::int64_t> clockMs_{1'700'000'000'000};
  services::ServicesConfig config_;
  std::unique_ptr<services::ServicesServer> server_;
};

// The fixture of the suites that run on every store: TEST_P, instantiated over everyStorage().
class ServicesOnEveryStorage : public ServicesFixture, public ::testing::WithParamInterface<StorageKind> {
 protected:
  StorageKind storageKind() const override { return GetParam(); }
};

// Drains the queue until `done` holds; false after a generous timeout.
bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done,
               std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace tb::test
