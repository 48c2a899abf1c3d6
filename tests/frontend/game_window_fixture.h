#pragma once
// A whole game in the shared test window, one window shape per test parameter: its own data
// folder, the scene to look at, and checks that elements lie inside the window and apart.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/game_runtime.h"
#include "frontend_fixture.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/rect_transform.h"

namespace tb::test {

struct Window {
  int width, height;
};

inline std::string windowShapeName(const ::testing::TestParamInfo<Window>& info) {
  return info.param.width < info.param.height ? "Upright" : "OnItsSide";
}

class GameWindowTest : public FrontendTest, public ::testing::WithParamInterface<Window> {
 protected:
  // Starts the game (as in a window unless `headless`) on `scene` (-1: the first scene), after
  // `before` set up its profile.
  void startGame(const std::string& name, int scene, bool headless,
                 const std::function<void(PreferencesStore&)>& before = {}) {
    dir_ = std::filesystem::temp_directory_path() / ("tb_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    RuntimeConfig config;
    config.headless = headless;
    config.dataDir = dir_;
    config.cacheDir = dir_ / "cache";
    runtime_ = std::make_unique<GameRuntime>(config);
    if (before) before(*runtime_->prefs());
    runtime_->start(scene);
  }
  void TearDown() override {
    runtime_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  World& world() { return runtime_->world(); }
  Rect rectOf(const char* path) {
    GameObject* o = world().find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->getComponent<RectTransform>()->screenRect() : Rect{};
  }
  template <std::size_t N>
  void expectInsideTheWindow(const char* const (&paths)[N]) {
    const Window w = GetParam();
    for (const char* path : paths) {
      const Rect r = rectOf(path);
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.max().x <= w.width + 0.5f && r.max().y <= w.height + 0.5f)
          << path << " lies inside the window";
    }
  }
  template <std::size_t N>
  void expectApart(const std::pair<const char*, const char*> (&pairs)[N]) {
    for (const auto& [a, b] : pairs) {
      const Rect overlap = rectOf(a).intersection(rectOf(b));
      EXPECT_EQ(overlap.width * overlap.height, 0.0f) << a << " and " << b << " do not overlap";
    }
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace tb::test
