/*
 * Turns each frame's touches into handler calls and feeds typed text to the focused input field.
 * Each finger has a Pointer record that remembers, from its press, which handlers receive the
 * later move and end, so a touch keeps its targets wherever it goes. Handlers are held as
 * references and looked up again before use, because a callback may disable them. The collected
 * node tree is shared by the frame's hit tests and dropped after handler calls that may change it.
 * Typing and the Return key come after the touches, so they act on the focus those touches left.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/vertical_layout_group.h"

namespace tb {

namespace {

// The handler behind a reference, while it can still receive events.
template <class T>
T* receiving(const Ref<Component>& ref) {
  Component* c = ref.get();
  // The handler interfaces are separate bases of the component, so this casts across to them; a
  // disabled or inactive component gives null, and its event is skipped.
  return c && c->isActiveAndEnabled() ? dynamic_cast<T*>(c) : nullptr;
}

template <class T>
Ref<Component> handlerRef(GameObject* top) {
  T* h = top ? findHandler<T>(top) : nullptr;
  return h ? Ref<Component>(dynamic_cast<Component*>(h)) : Ref<Component>();
}

}  // namespace

const std::vector<UiNode>& EventSystem::tree() {
  // Null means stale: clearing tree_ makes the next hit test collect again.
  if (!tree_) tree_ = &treeBuilder_.collect(world_);
  return *tree_;
}

std::vector<UiHit> EventSystem::raycastAll(Vec2 screenPoint) const { return tb::raycastAll(world_, screenPoint); }

EventSystem::Pointer& EventSystem::pointerFor(int fingerId) {
  for (auto& p : pointers_)
    if (p.fingerId == fingerId) return p;
  pointers_.push_back(Pointer{});
  pointers_.back().fingerId = fingerId;
  return pointers_.back();
}

PointerEvent EventSystem::eventFor(Pointer& p, const Touch& t) {
  PointerEvent e{t.fingerId, t.position, p.pressPosition, t.position - p.last};
  // Advances the point that the next delta is measured from, so call this once per touch update; a
  // second call would give a zero delta.
  p.last = t.position;
  return e;
}

void EventSystem::frameStart(World& world) {
  tree_ = nullptr;
  const auto& touches = world.input().touches();
  // Hits need this frame's rectangles; without touches the layout before drawing is enough.
  if (!touches.empty()) applyLayouts(world);
  // Records of touches that ended stay until this point in the next frame, which keeps
  // isPointerOverUi answering for them.
  std::erase_if(pointers_, [&](const Pointer& p) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
  });
  // A handler may change the input's touch list only through queued events, so this walk is safe.
  for (const Touch& t : touches) {
    Pointer& p = pointerFor(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        begin(p, t);
        break;
      case TouchPhase::Moved:
        move(p, t);
        break;
      case TouchPhase::Stationary:
        // A still finger is tested again because the interface can move beneath it.
        p.overUi = !hitsAt(t.position).empty();
        break;
      case TouchPhase::Ended:
        end(p, t, false);
        break;
      case TouchPhase::Canceled:
        end(p, t, true);
        break;
    }
  }

  // A field that left the screen loses the focus without an end-of-edit call.
  if (InputField* f = focused_.get(); f && !f->isActiveAndEnabled()) focused_.reset();
  applyTyping();
  if (world.input().getKeyDown(Key::Return)) endEdit();
}

void EventSystem::lateFrame(World& world) { applyLayouts(world); }

void EventSystem::begin(Pointer& p, const Touch& t) {
  p = Pointer{};
  p.fingerId = t.fingerId;
  p.pressPosition = p.last = t.position;
  const auto hits = hitsAt(t.position);
  p.overUi = !hits.empty();
  GameObject* top = hits.empty() ? nullptr : hits.front().object;
  p.press = handlerRef<PointerHandler>(top);
  p.drag = handlerRef<DragHandler>(top);
  // Pressing anywhere but the field being edited ends its edit, as leaving it does.
  if (focused_ && focused_.get() != p.press.get()) endEdit();
  if (auto* h = receiving<PointerHandler>(p.press)) {
    p.eligibleForClick = true;
    h->onPointerDown(eventFor(p, t));
    tree_ = nullptr;
  }
}

void EventSystem::move(Pointer& p, const Touch& t) {
  const PointerEvent e = eventFor(p, t);
  p.overUi = !hitsAt(t.position).empty();
  auto* d = receiving<DragHandler>(p.drag);
  if (!d) return;
  // The distance is taken from the press point, not the last position, so slow movement adds up.
  // With the threshold at 10, a press at (100, 100) starts dragging at (106, 108).
  if (!p.dragging && (!d->usesDragThreshold() || glm::distance(t.position, p.pressPosition) >= dragThreshold)) {
    p.dragging = true;
    d->onBeginDrag(e);
    // The drag takes the touch over from a different press handler: no click for it.
    if (p.press && p.press.get() != p.drag.get()) {
      if (auto* h = receiving<PointerHandler>(p.press)) h->onPointerUp(e);
      p.press.reset();
      p.eligibleForClick = false;
    }
  }
  if (p.dragging) {
    // Looked up again because onBeginDrag may have disabled the handler. The first drag event
    // follows the begin event in the same update.
    if (auto* still = receiving<DragHandler>(p.drag)) still->onDrag(e);
  }
  tree_ = nullptr;
}

void EventSystem::end(Pointer& p, const Touch& t, bool cancelled) {
  const PointerEvent e = eventFor(p, t);
  // Tested before onPointerUp runs, so the click is judged by the interface as it was when the
  // finger lifted.
  const auto hits = hitsAt(t.position);
  p.overUi = !hits.empty();
  if (auto* h = receiving<PointerHandler>(p.press)) {
    h->onPointerUp(e);
    const bool overSame = handlerRef<PointerHandler>(hits.empty() ? nullptr : hits.front().object) == p.press;
    if (!cancelled && p.eligibleForClick && overSame) h->onPointerClick(e);
    tree_ = nullptr;
  }
  // A cancelled touch also ends its drag, so a handler that is still active can finish what it
  // began.
  if (p.dragging)
    if (auto* d = receiving<DragHandler>(p.drag)) d->onEndDrag(e);
  p.press.reset();
  p.drag.reset();
  p.dragging = false;
  p.eligibleForClick = false;
}

void EventSystem::applyTyping() {
  std::string typed;
  // Takes the text out first, so anything typed by a listener during this pass waits for the next
  // one.
  typed.swap(typed_);
  std::size_t runStart = 0;
  // Appends the plain characters since the last control character. For "ab\bc" it adds "ab", the
  // backspace removes "b", then the final flush adds "c", leaving "ac" in an empty field.
  auto flush = [&](std::size_t until) {
    if (InputField* f = focused_.get(); f && until > runStart && f->isInteractable())
      f->append(std::string_view(typed).substr(runStart, until - runStart));
  };
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c != '\b' && c != '\n' && c != '\r') continue;
    flush(i);
    runStart = i + 1;
    if (c == '\b') {
      if (InputField* f = focused_.get(); f && f->isInteractable()) f->backspace();
    } else {
      endEdit();
    }
  }
  flush(typed.size());
}

void EventSystem::focus(InputField* field) {
  if (field == focused_.get()) return;
  // Comes before the check below, so passing null or a field that is not interactable still ends
  // the current edit and leaves nothing focused.
  endEdit();
  if (!field || !field->isInteractable()) return;
  focused_ = Ref<InputField>(field);
}

void EventSystem::endEdit() {
  InputField* f = focused_.get();
  if (!f) return;
  // Cleared before the listeners run, so a nested endEdit finds no field and cannot report the
  // same edit twice.
  focused_.reset();
  const std::string text = f->text;  // listeners may change the field
  if (f->isActiveAndEnabled()) f->onEndEdit.invoke(text);
}

bool EventSystem::isPressed(const Component& control) const {
  // Turns false once the touch ends or another control's drag takes it over, since both clear the
  // press reference.
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.press.get() == &control; });
}

bool EventSystem::isPointerOverUi() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.overUi; });
}

bool EventSystem::isPointerOverUi(int fingerId) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [&](const Pointer& p) { return p.fingerId == fingerId && p.overUi; });
}

bool isPointerOverUi(const World& world) {
  const auto* e = world.system<EventSystem>();
  return e && e->isPointerOverUi();
}

bool isPointerOverUi(const World& world, int fingerId) {
  const auto* e = world.system<EventSystem>();
  return e && e->isPointerOverUi(fingerId);
}

}  // namespace tb
