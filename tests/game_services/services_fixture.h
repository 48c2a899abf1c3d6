#pragma once
// A real services server on loopback (port 0, a fresh SQLite file, a clock the test moves) and
// small helpers to speak to it directly or through the client.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/main_thread_queue.h"
#include "server/services/httplib_include.h"
#include "server/services/services_server.h"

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

// Cheap hashing and loose rate limits: tests exercise the logic, not the cost.
services::ServicesConfig testConfig(const std::filesystem::path& dbPath, std::atomic<std::int64_t>& clockMs);

class ServicesFixture : public ::testing::Test {
 protected:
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

  TempDir dir_;
  std::atomic<std::int64_t> clockMs_{1'700'000'000'000};
  services::ServicesConfig config_;
  std::unique_ptr<services::ServicesServer> server_;
};

// Drains the queue until `done` holds; false after a generous timeout.
bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done,
               std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace tb::test
