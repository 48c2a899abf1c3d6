#pragma once
// Routes the frame's touches to the interface. At frameStart each touch that began goes to the
// topmost raycast target under it: a pointer-down to the first PointerHandler from that object
// up; the touch ending over the same handler is a click. Movement past the drag threshold hands
// the touch to the first DragHandler (and cancels the click of another handler). Several touches
// are independent. Layouts are applied before the frame's touches are hit-tested and again
// before drawing.
//
// The app adds one to the world: world.addSystem<EventSystem>(world).
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/input.h"
#include "platform/core/object_ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_raycast.h"

namespace tb {

class Component;
class InputField;
class World;

class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}

  void frameStart(World& world) override;
  void lateFrame(World& world) override;

  // Whether a touch of this frame was over a raycast target when the frame's touches were
  // dispatched (taps on buttons are then not meant for the game). Touches that ended this frame
  // count, at the point where they ended.
  bool isPointerOverUi() const;
  bool isPointerOverUi(int fingerId) const;
  std::vector<UiHit> raycastAll(Vec2 screenPoint) const;

  // Text typed for the focused input field, applied at the next frameStart. "\b" deletes the
  // last character, "\n" or "\r" ends the edit. Dropped when no field has the focus.
  void typeText(const std::string& text) { typed_ += text; }
  void backspace() { typed_ += '\b'; }
  InputField* focusedField() const { return focused_.get(); }
  // Gives the field the focus (null takes it away), ending the edit of the field that had it.
  void focus(InputField* field);
  // Ends the edit of the focused field: its end-of-edit listeners get the text.
  void endEdit();

  // Whether a held touch went down on this control.
  bool isPressed(const Component& control) const;

  float dragThreshold = 10.0f;  // pixels

 private:
  struct Pointer {
    int fingerId = 0;
    Ref<Component> press;
    Ref<Component> drag;
    Vec2 pressPosition{0.0f};
    Vec2 last{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    bool overUi = false;
  };

  Pointer& pointerFor(int fingerId);
  void begin(Pointer& p, const Touch& t);
  void move(Pointer& p, const Touch& t);
  void end(Pointer& p, const Touch& t, bool cancelled);
  void applyTyping();
  const std::vector<UiNode>& tree();
  std::vector<UiHit> hitsAt(Vec2 p) { return tb::raycastAll(tree(), p); }
  PointerEvent eventFor(Pointer& p, const Touch& t);

  World& world_;
  std::vector<Pointer> pointers_;
  Ref<InputField> focused_;
  std::string typed_;
  UiTreeBuilder treeBuilder_;
  const std::vector<UiNode>* tree_ = nullptr;  // this frame's, until a handler may have changed it
};

// The same questions through the world's event system; false when it has none.
bool isPointerOverUi(const World& world);
bool isPointerOverUi(const World& world, int fingerId);

}  // namespace tb
