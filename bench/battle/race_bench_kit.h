#pragma once
// What the battle benchmarks share: a data folder for their games that goes when they are done
// (also when a benchmark gives up half-way), and a rooms server on a free loopback port.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "server/rooms/rooms_server.h"

namespace tb::bench {

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  bool made() const { return !path_.empty(); }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::unique_ptr<rooms::RoomsServer> startLoopbackRooms() {
  rooms::RoomsServerConfig config;
  config.bindAddress = "127.0.0.1";
  config.port = 0;  // a free one
  auto server = std::make_unique<rooms::RoomsServer>(config);
  server->start();
  return server;
}

}  // namespace tb::bench
