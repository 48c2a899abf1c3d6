/*
 * Turns queued raw events into the touch and key state of one frame. beginFrame first ages the
 * previous frame's state, then applies the queue in order. An event that would hide a press or a
 * release within a single frame is carried over to the next one. Carried events sit at the front
 * of the queue, counted by heldBack_, so that frameEvents_, heldState and restore can tell them
 * from new ones.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <array>

namespace tb {

namespace {
// Must follow the order of Key, because keyFromName casts the position found straight to the enum.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {"Left", "Right",  "Up",    "Down",
                                                                                  "Z",    "Escape", "Space", "Return"};
}

Key keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Count;
}

void Input::queueTouchDown(int fingerId, Vec2 position) { queued_.push_back({Event::TouchDown, fingerId, position}); }
void Input::queueTouchMove(int fingerId, Vec2 position) { queued_.push_back({Event::TouchMove, fingerId, position}); }
void Input::queueTouchUp(int fingerId, Vec2 position) { queued_.push_back({Event::TouchUp, fingerId, position}); }
void Input::queueKeyDown(Key key) { queued_.push_back({Event::KeyDown, 0, {}, key}); }
void Input::queueKeyUp(Key key) { queued_.push_back({Event::KeyUp, 0, {}, key}); }

Touch* Input::findTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::beginFrame() {
  // Touches that ended were visible for the whole previous frame, so they can go now, before new
  // events reuse their finger ids.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);

  // With two events held back and three queued since, only the last three are reported as this
  // frame's; the first two were reported earlier.
  frameEvents_.assign(queued_.begin() + static_cast<std::ptrdiff_t>(std::min(heldBack_, queued_.size())),
                      queued_.end());
  std::vector<Event> later;
  for (const Event& e : queued_) {
    // Relies on the touch kinds coming first in the enum. The pointer is looked up anew for each
    // event, since adding a touch can move the vector's storage.
    Touch* t = (e.kind <= Event::TouchUp) ? findTouch(e.fingerId) : nullptr;
    switch (e.kind) {
      case Event::TouchDown:
        if (t && t->phase == TouchPhase::Began) break;
        // The same finger lifted this frame: it goes down again on the next one.
        if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
          later.push_back(e);
          break;
        }
        if (t) {
          t->position = e.position;
        } else {
          touches_.push_back(Touch{e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
        }
        break;
      case Event::TouchMove:
        if (!t) break;
        // Several moves add up: from x 10 to 15 to 12 gives a delta of 5 - 3 = 2. A touch that
        // began this frame keeps phase Began.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        break;
      case Event::TouchUp:
        if (!t) break;
        // A touch that began this frame is seen down for a frame before it ends.
        if (t->phase == TouchPhase::Began) {
          later.push_back(e);
          break;
        }
        t->position = e.position;
        t->phase = TouchPhase::Ended;
        break;
      case Event::KeyDown:
        // After down, up, down in one frame, the last two wait, and the next frame shows both the
        // release and the new press.
        if (down_[index(e.key)]) {
          later.push_back(e);
          break;
        }
        // A repeated down for a key already held raises no new press.
        if (!held_[index(e.key)]) down_[index(e.key)] = true;
        held_[index(e.key)] = true;
        break;
      case Event::KeyUp:
        // The release waits a frame, so a quick tap still reads as held once.
        if (down_[index(e.key)]) {
          later.push_back(e);
          break;
        }
        if (held_[index(e.key)]) up_[index(e.key)] = true;
        held_[index(e.key)] = false;
        break;
    }
  }
  queued_ = std::move(later);
  heldBack_ = queued_.size();
}

Input::HeldState Input::heldState() const {
  HeldState s;
  s.touches = touches_;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (held_[k]) s.keys.push_back(static_cast<Key>(k));
  // Copies only the carried events. Those queued since will appear in the next frameEvents_, and
  // saving them here too would replay them twice.
  s.heldBack.assign(queued_.begin(),
                    queued_.begin() + static_cast<std::ptrdiff_t>(std::min(heldBack_, queued_.size())));
  return s;
}

void Input::restore(const HeldState& s) {
  touches_ = s.touches;
  std::fill(std::begin(held_), std::end(held_), false);
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  for (Key k : s.keys)
    if (k != Key::Count) held_[index(k)] = true;
  queued_ = s.heldBack;
  // Marks every restored event as carried over, so the next beginFrame applies them without
  // reporting them as new.
  heldBack_ = queued_.size();
  frameEvents_.clear();
}

}  // namespace tb
