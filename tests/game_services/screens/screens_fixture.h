#pragma once
// A world at the reference screen size with an event system, and the ways a player (or a test)
// reaches the game-services screens: find their parts, tap, type, press buttons, wait.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "backends/game_services/screens/game_services_screens.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace tb::test {

class ScreenDriver {
 public:
  ScreenDriver();

  void frames(int n = 1);
  // Steps frames until `done` holds; false after a generous timeout (a real server answers on
  // its own threads).
  bool until(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(60));

  // A part of the open screen by its path below the overlay ("Panel/Close"), or null.
  GameObject* part(const std::string& path) const;
  bool isOpen() const { return world.find(GameServicesScreens::kRootName) != nullptr; }
  std::string text(const std::string& path) const;
  // Presses a button as the scenario runner's `invoke` does; false when it could not.
  bool press(const std::string& path);
  // A real tap on the element, through the event system.
  void tap(const std::string& path);
  void type(const std::string& typed);
  // The rows of the open list ("Panel/List/Rows").
  int rowCount() const;
  std::string rowText(int row, const std::string& cell) const;

  World world;
  EventSystem* events = nullptr;

 private:
  int nextFinger_ = 1;
};

}  // namespace tb::test
