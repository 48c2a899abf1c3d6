#pragma once
// A game for the window tests: the runtime with the window's services (not headless) on a data
// folder of its own, made fresh and removed again with this object.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/game_runtime.h"

namespace tb::test {

class WindowGame {
 public:
  // The folder is "tb_<name>_<pid>" in the temporary folder.
  explicit WindowGame(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("tb_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    RuntimeConfig config;
    config.headless = false;
    config.dataDir = dir_;
    config.cacheDir = dir_ / "cache";
    runtime_ = std::make_unique<GameRuntime>(config);
  }
  ~WindowGame() {
    runtime_.reset();  // the store closes before its folder goes
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  GameRuntime& runtime() { return *runtime_; }
  const std::filesystem::path& dataDir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace tb::test
