#pragma once
// Touches, keys and the screen size as the game sees them during one frame. The front end and
// the headless runner queue raw events; they take effect at the start of the next frame.
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};  // pixels, origin bottom-left
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, Z, Escape, Space, Return, Count };
// "Left", "Right", "Z", "Escape", "Space", "Return" (and "Up", "Down"); Key::Count when unknown.
Key keyFromName(std::string_view name);

// One raw event as the front end or the runner queues it.
struct InputEvent {
  enum Kind : unsigned char { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp } kind = TouchDown;
  int fingerId = 0;
  Vec2 position{0.0f};
  Key key = Key::Count;
};

class Input {
 public:
  void queueTouchDown(int fingerId, Vec2 position);
  void queueTouchMove(int fingerId, Vec2 position);
  void queueTouchUp(int fingerId, Vec2 position);
  void queueKeyDown(Key key);
  void queueKeyUp(Key key);
  void queue(const InputEvent& event) { queued_.push_back(event); }

  // The events queued since the frame before, as this frame's beginFrame took them (events
  // held back by an earlier frame not included): what a recording needs to feed the same frame.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }
  // The state a recording starts from and a replay restores: touches down and keys held.
  struct HeldState {
    std::vector<Touch> touches;
    std::vector<Key> keys;
    std::vector<InputEvent> heldBack;  // queued events waiting for the next frame
  };
  HeldState heldState() const;
  void restore(const HeldState& state);

  // Applies the queued events: a touch that went down shows phase Began for one frame, one that
  // went up shows Ended for one frame and is gone the frame after.
  void beginFrame();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  bool getKey(Key key) const { return held_[index(key)]; }
  bool getKeyDown(Key key) const { return down_[index(key)]; }
  bool getKeyUp(Key key) const { return up_[index(key)]; }

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  using Event = InputEvent;
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  Touch* findTouch(int fingerId);

  std::vector<Event> queued_;
  std::size_t heldBack_ = 0;  // the first entries of queued_ were held back by the last frame
  std::vector<Event> frameEvents_;
  std::vector<Touch> touches_;
  bool held_[static_cast<int>(Key::Count)] = {};
  bool down_[static_cast<int>(Key::Count)] = {};
  bool up_[static_cast<int>(Key::Count)] = {};
  int width_ = 720;
  int height_ = 1280;
};

}  // namespace tb
