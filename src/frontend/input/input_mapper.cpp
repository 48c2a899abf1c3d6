/*
 * Turns SDL mouse, finger and keyboard events into touches and keys queued on the engine's Input.
 * handle() takes one event at a time and remembers what is held: the left mouse button as touch 0,
 * fingers under ids from fingerId(), and keys by engine code. That state filters out events that
 * change nothing, and lets releaseAll() end whatever is held when the window loses focus.
 */
#include "frontend/input/input_mapper.h"

#include <algorithm>

namespace tb {
namespace {

// Scales window points to drawable pixels and flips y to point up. With a 540 by 960 window on a
// 1080 by 1920 drawable, (270, 240) becomes (540, 1440). The max keeps a window of size zero from
// dividing by zero.
Vec2 fromWindowPoint(int x, int y, const ScreenGeometry& s) {
  const float sx = static_cast<float>(s.drawableWidth) / static_cast<float>(std::max(1, s.windowWidth));
  const float sy = static_cast<float>(s.drawableHeight) / static_cast<float>(std::max(1, s.windowHeight));
  return {static_cast<float>(x) * sx, static_cast<float>(s.drawableHeight) - static_cast<float>(y) * sy};
}

// Finger positions are fractions of the window.
Vec2 fromFinger(float x, float y, const ScreenGeometry& s) {
  return {std::clamp(x, 0.0f, 1.0f) * static_cast<float>(s.drawableWidth),
          (1.0f - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(s.drawableHeight)};
}

}  // namespace

std::optional<Key> InputMapper::keyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_z:
      return Key::Z;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    default:
      return std::nullopt;
  }
}

int InputMapper::fingerId(SDL_FingerID finger) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  auto taken = [this](int id) {
    return std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; });
  };
  // A fresh id for every touch: an id lifted and put down again within one frame would merge
  // the two touches in the engine's input.
  do {
    // Wraps to 1 rather than 0, which belongs to the mouse. Ids of fingers still down are skipped.
    nextFinger_ = nextFinger_ >= kLastFingerId ? 1 : nextFinger_ + 1;
  } while (taken(nextFinger_));
  fingers_[finger] = nextFinger_;
  return nextFinger_;
}

bool InputMapper::handle(const SDL_Event& e, const ScreenGeometry& screen, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      return true;
    case SDL_MOUSEBUTTONDOWN:
      // Events SDL makes up from touches are dropped, as the finger events already report them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      mousePosition_ = fromWindowPoint(e.button.x, e.button.y, screen);
      input.queueTouchDown(0, mousePosition_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mousePosition_ = fromWindowPoint(e.motion.x, e.motion.y, screen);
      input.queueTouchMove(0, mousePosition_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.queueTouchUp(0, fromWindowPoint(e.button.x, e.button.y, screen));
      break;
    case SDL_FINGERDOWN: {
      if (fingers_.count(e.tfinger.fingerId)) break;
      const Vec2 p = fromFinger(e.tfinger.x, e.tfinger.y, screen);
      fingerPositions_[e.tfinger.fingerId] = p;
      input.queueTouchDown(fingerId(e.tfinger.fingerId), p);
      break;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) break;
      const Vec2 p = fromFinger(e.tfinger.x, e.tfinger.y, screen);
      fingerPositions_[e.tfinger.fingerId] = p;
      input.queueTouchMove(it->second, p);
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) break;
      // The id must be read before the entry is erased.
      input.queueTouchUp(it->second, fromFinger(e.tfinger.x, e.tfinger.y, screen));
      fingers_.erase(it);
      fingerPositions_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = keyFor(e.key.keysym.sym);
      if (!key || e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      // Return and keypad Enter share one entry, so pressing the second while the first is held
      // queues nothing. A key-up that arrives after releaseAll() is dropped here too.
      bool& held = keysHeld_[static_cast<int>(*key)];
      if (held == down) break;
      held = down;
      down ? input.queueKeyDown(*key) : input.queueKeyUp(*key);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);
      break;
    default:
      break;
  }
  return false;
}

void InputMapper::releaseAll(Input& input) {
  // Focus loss brings no position, so touches end where they were last seen.
  if (mouseDown_) input.queueTouchUp(0, mousePosition_);
  mouseDown_ = false;
  for (const auto& [finger, id] : fingers_) input.queueTouchUp(id, fingerPositions_[finger]);
  // With the entries gone, later motion or lifting of these fingers is ignored until they touch
  // down again.
  fingers_.clear();
  fingerPositions_.clear();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (keysHeld_[k]) {
      keysHeld_[k] = false;
      input.queueKeyUp(static_cast<Key>(k));
    }
}

}  // namespace tb
