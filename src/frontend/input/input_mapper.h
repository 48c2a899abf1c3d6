#pragma once
// Turns SDL's mouse, finger and key events into the engine's touches and keys. Positions become
// drawable pixels with the origin at the bottom-left, as the game reads them. The left mouse
// button is touch 0; each finger down gets the next id from 1 to kLastFingerId (the scenario
// runner's taps use the ids above).
#include <SDL.h>

#include <map>
#include <optional>

#include "platform/core/input.h"

namespace tb {

struct ScreenGeometry {
  int windowWidth = 540, windowHeight = 960;      // points, as mouse events report them
  int drawableWidth = 540, drawableHeight = 960;  // pixels
};

class InputMapper {
 public:
  // Queues what the event means for the game; returns true for the window's close request.
  bool handle(const SDL_Event& event, const ScreenGeometry& screen, Input& input);
  // Lifts every held touch and key (the window lost focus: nothing stays stuck down).
  void releaseAll(Input& input);

  static std::optional<Key> keyFor(SDL_Keycode key);
  static constexpr int kLastFingerId = 899;

 private:
  int fingerId(SDL_FingerID finger);

  int nextFinger_ = 0;
  bool mouseDown_ = false;
  Vec2 mousePosition_{0.0f};
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_FingerID, Vec2> fingerPositions_;
  bool keysHeld_[static_cast<int>(Key::Count)] = {};
};

}  // namespace tb
