/*
 * Gives the service tests a private server for each test and the means to talk to it. SetUp
 * creates a TestStore for the storage kind, builds a config on its location and starts a server;
 * TearDown stops it. Requests made with call or raw end up in send, which turns the HTTP answer
 * into an HttpReply. query goes round the server and reads the database directly. The other
 * helpers create temporary folders, add players straight to a store and run a main-thread queue.
 */
#include "game_services/services_fixture.h"

#include <sodium.h>
#include <sqlite3.h>

#include <pqxx/pqxx>
#include <random>
#include <thread>

#include "engines/test_engines.h"
#include "server/services/postgres_storage.h"
#include "server/services/sqlite_storage.h"

namespace tb::test {

TempDir::TempDir() {
  std::random_device rd;
  // The random numbers keep tests that run at the same time out of each other's folders.
  path_ = std::filesystem::temp_directory_path() / ("tb-services-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw, which matters in a destructor: a file that
  // cannot be removed is simply left behind.
  std::filesystem::remove_all(path_, ec);
}

// Empty when the body is not an object or has no "error", so tests can compare codes without
// looking at the body first.
std::string HttpReply::code() const {
  if (body.is_object() && body.contains("error")) return body["error"].value("code", "");
  return {};
}

// Keeps a reference to clockMs, which must therefore outlive the config, its copies and each
// server built from them.
services::ServicesConfig testConfig(const std::string& database, std::atomic<std::int64_t>& clockMs) {
  services::ServicesConfig config;
  config.databasePath = database;
  // The lowest cost Argon2id allows, because tests register many players and each password is
  // hashed.
  config.passwordCost = {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
  // So high that only tests which lower these limits on purpose will meet them.
  config.limits.requestsPerSecond = 1e6;
  config.limits.requestBurst = 1e6;
  config.limits.authPerSecond = 1e6;
  config.limits.authBurst = 1e6;
  config.syncEveryCommit = false;
  config.workerThreads = 4;
  config.keepAliveSeconds = 0;
  config.clock = [&clockMs] { return clockMs.load(); };
  return config;
}

std::string storageName(const ::testing::TestParamInfo<StorageKind>& info) {
  return info.param == StorageKind::Sqlite ? "Sqlite" : "Postgres";
}

// An empty location means that this storage cannot run here, with the reason in skipReason.
// Callers have to check it before they use the store.
TestStore::TestStore(StorageKind kind, const TempDir& dir) : kind(kind) {
  if (kind == StorageKind::Sqlite) {
    location = (dir.path() / "services.db").string();
    return;
  }
  const std::string server = sharedPostgresUrl(skipReason);
  if (server.empty()) return;
  database = std::make_unique<TestDatabase>(server);
  location = database->url();
}

// Each call makes a new storage object on the same location, so a test can open the same data more
// than once.
std::shared_ptr<services::ServicesStorage> TestStore::open() const {
  if (kind == StorageKind::Sqlite)
    return std::make_shared<services::SqliteStorage>(location, services::SqliteOptions{2, false});
  return std::make_shared<services::PostgresStorage>(location, services::PostgresOptions{8});
}

std::vector<StoredPlayer> addPlayers(services::ServicesStorage& store, int count) {
  std::vector<StoredPlayer> players;
  for (int i = 0; i < count; ++i) {
    // Ids run p1000, p1001 and so on. They start from the same number on each call, so a second
    // call on one store would repeat them.
    const std::string id = "p" + std::to_string(1000 + i);
    auto record = store.createPlayer(id, "Bear" + std::to_string(i), "hash", 0);
    players.push_back({record->key, id});
  }
  return players;
}

// Returns the first column of each row as text, with NULL as an empty string. It uses a connection
// of its own and so sees only what has been committed.
std::vector<std::string> ServicesFixture::query(const std::string& sql) {
  std::vector<std::string> out;
  if (store_->kind == StorageKind::Postgres) {
    pqxx::connection db(store_->location);
    pqxx::nontransaction tx(db);
    for (const auto& row : tx.exec(sql)) out.push_back(row[0].is_null() ? "" : row[0].as<std::string>());
    return out;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(store_->location.c_str(), &db) != SQLITE_OK) return out;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  // Finalizing a null statement does nothing, so this also holds after a failed prepare. It must
  // come before the close, which SQLite refuses while a statement is open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

void ServicesFixture::SetUp() {
  store_ = std::make_unique<TestStore>(storageKind(), dir_);
  // The skip returns from here before a server exists, which is why TearDown tests server_ first.
  if (store_->location.empty()) GTEST_SKIP() << "PostgreSQL cannot run here: " << store_->skipReason;
  config_ = testConfig(store_->location, clockMs_);
  server_ = std::make_unique<services::ServicesServer>(config_);
  ASSERT_TRUE(server_->start());
}

void ServicesFixture::TearDown() {
  if (server_) server_->stop();
}

// Stops the old server before the new one opens the same store, so stored data survives. Changes
// are made to config_ itself and add up over several restarts.
void ServicesFixture::restart(const std::function<void(services::ServicesConfig&)>& change) {
  server_->stop();
  change(config_);
  server_ = std::make_unique<services::ServicesServer>(config_);
  ASSERT_TRUE(server_->start());
}

namespace {

HttpReply send(int port, const std::string& method, const std::string& path, const std::string& body,
               const std::string& token) {
  // A new client for each request, so no connection is shared between calls.
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  httplib::Request req;
  req.method = method;
  req.path = path;
  if (!token.empty()) req.set_header("Authorization", "Bearer " + token);
  if (!body.empty()) {
    req.body = body;
    req.set_header("Content-Type", "application/json");
  }
  auto result = client.send(req);
  HttpReply reply;
  // Without an HTTP answer the reply keeps its default values.
  if (!result) return reply;
  reply.status = result->status;
  // The parse does not throw: a body that is not JSON becomes a discarded value, for which code()
  // is empty.
  reply.body = Json::parse(result->body, nullptr, false);
  return reply;
}

}  // namespace

// For servers that a test runs outside the fixture; a null body sends none at all.
HttpReply httpCall(int port, const std::string& method, const std::string& path, const Json& body,
                   const std::string& token) {
  return send(port, method, path, body.is_null() ? std::string() : body.dump(), token);
}

HttpReply ServicesFixture::raw(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& token) {
  return send(server_->port(), method, path, body, token);
}

HttpReply ServicesFixture::call(const std::string& method, const std::string& path, const Json& body,
                                const std::string& token) {
  return raw(method, path, body.is_null() ? std::string() : body.dump(), token);
}

Json ServicesFixture::registerPlayer(const std::string& name, const std::string& password) {
  HttpReply r = call("POST", "/v1/accounts", {{"displayName", name}, {"password", password}});
  EXPECT_EQ(r.status, 201) << r.body.dump();
  return r.body;
}

// Drains the queue on the calling thread before each check, since done may depend on work that is
// waiting there.
bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    queue.drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last round for work that arrived during the final sleep; it also gives a timeout of zero
  // one real try.
  queue.drain();
  return done();
}

}  // namespace tb::test
