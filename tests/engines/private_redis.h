#pragma once
// A Redis server of one test's own: no persistence, a free loopback port, a temporary folder.
// It starts in milliseconds, so a test that stops and restarts Redis has one to itself.
#include <sys/types.h>

#include <memory>
#include <string>

namespace tb::test {

class PrivateRedis {
 public:
  // Null with `why` set when redis-server is missing or will not run here.
  static std::unique_ptr<PrivateRedis> start(std::string& why);
  ~PrivateRedis();
  PrivateRedis(const PrivateRedis&) = delete;
  PrivateRedis& operator=(const PrivateRedis&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  bool running() const { return pid_ > 0; }
  // Stops it (its data is lost), and starts it again on the same port.
  void stop();
  bool restart(std::string& why);

 private:
  PrivateRedis() = default;
  bool launch(std::string& why);

  std::string binary_;
  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tb::test
