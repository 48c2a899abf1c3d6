/*
 * Steps a World by hand at 60 frames per simulated second and reaches the game-services screens by
 * object path. Most lookups go through part(), which searches below the overlay root.
 */
#include "game_services/screens/screens_fixture.h"

#include <thread>

namespace tb::test {

ScreenDriver::ScreenDriver() {
  world.input().setScreenSize(720, 1280);
  events = &world.addSystem<EventSystem>(world);
}

void ScreenDriver::frames(int n) {
  for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
}

// The timeout is real time, not simulated time. Each round runs a frame before it asks `done`, so
// queued answers get delivered, and `done` is asked once more at the deadline.
bool ScreenDriver::until(const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    frames();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

GameObject* ScreenDriver::part(const std::string& path) const {
  return world.find(std::string(GameServicesScreens::kRootName) + "/" + path);
}

std::string ScreenDriver::text(const std::string& path) const {
  GameObject* o = part(path);
  // A marker instead of a crash: a comparison then fails with the missing path in its message.
  if (!o) return "<missing " + path + ">";
  return uiText(*o).value_or("<no text>");
}

bool ScreenDriver::press(const std::string& path) {
  GameObject* o = part(path);
  return o && invokeButton(*o);
}

void ScreenDriver::tap(const std::string& path) {
  GameObject* o = part(path);
  ASSERT_NE(o, nullptr) << path;
  ASSERT_TRUE(clickCentre(*o, nextFinger_++).has_value()) << path;
  frames(2);
}

void ScreenDriver::type(const std::string& typed) {
  events->typeText(typed);
  frames();
}

int ScreenDriver::rowCount() const {
  GameObject* rows = part("Panel/List/Rows");
  // -1 means there is no list at all, 0 a list without rows.
  return rows ? static_cast<int>(rows->childCount()) : -1;
}

std::string ScreenDriver::rowText(int row, const std::string& cell) const {
  return text("Panel/List/Rows/Row" + std::to_string(row) + "/" + cell);
}

}  // namespace tb::test
