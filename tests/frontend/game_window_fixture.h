#pragma once
// A game of the window (window_game.h) in the shared test window, one window shape per test
// parameter, with checks that elements lie inside the window and apart.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "frontend_fixture.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/rect_transform.h"
#include "window_game.h"

namespace tb::test {

struct Window {
  int width, height;
};

inline std::string windowShapeName(const ::testing::TestParamInfo<Window>& info) {
  return info.param.width < info.param.height ? "Upright" : "OnItsSide";
}

class GameWindowTest : public FrontendTest, public ::testing::WithParamInterface<Window> {
 protected:
  // Starts a game of the window (its folder named after `name`) on `scene` (-1: the first
  // scene), after `before` set up its profile.
  void startGame(const std::string& name, int scene, const std::function<void(PreferencesStore&)>& before = {}) {
    game_ = std::make_unique<WindowGame>(name);
    if (before) before(*game_->runtime().prefs());
    game_->runtime().start(scene);
  }
  void TearDown() override { game_.reset(); }
  World& world() { return game_->runtime().world(); }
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

  std::unique_ptr<WindowGame> game_;
};

}  // namespace tb::test
