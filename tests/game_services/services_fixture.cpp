#include "game_services/services_fixture.h"

#include <sodium.h>

#include <random>
#include <thread>

namespace tb::test {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("tb-services-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string HttpReply::code() const {
  if (body.is_object() && body.contains("error")) return body["error"].value("code", "");
  return {};
}

services::ServicesConfig testConfig(const std::filesystem::path& dbPath, std::atomic<std::int64_t>& clockMs) {
  services::ServicesConfig config;
  config.databasePath = dbPath.string();
  config.passwordCost = {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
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

void ServicesFixture::SetUp() {
  config_ = testConfig(dir_.path() / "services.db", clockMs_);
  server_ = std::make_unique<services::ServicesServer>(config_);
  ASSERT_TRUE(server_->start());
}

void ServicesFixture::TearDown() {
  if (server_) server_->stop();
}

void ServicesFixture::restart(const std::function<void(services::ServicesConfig&)>& change) {
  server_->stop();
  change(config_);
  server_ = std::make_unique<services::ServicesServer>(config_);
  ASSERT_TRUE(server_->start());
}

HttpReply ServicesFixture::raw(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& token) {
  httplib::Client client("127.0.0.1", server_->port());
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
  if (!result) return reply;
  reply.status = result->status;
  reply.body = Json::parse(result->body, nullptr, false);
  return reply;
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

bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    queue.drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  queue.drain();
  return done();
}

}  // namespace tb::test
