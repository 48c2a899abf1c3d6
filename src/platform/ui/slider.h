#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's own
// rectangle. It drives the anchors of its fill and handle rectangles.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tb {

class Slider final : public Behaviour<Slider>, public Selectable, public PointerHandler, public DragHandler {
 public:
  static constexpr std::string_view kTypeName = "Slider";
  static void reflect(Reflector<Slider>& r);

  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  // Always within the range (and whole when wholeNumbers), even after the range changed.
  float value() const { return constrain(value_); }
  // Notifies the listeners when the value changes.
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void awake() override { updateVisuals(); }
  void onPointerDown(const PointerEvent& e) override { follow(e); }
  bool usesDragThreshold() const override { return false; }
  void onDrag(const PointerEvent& e) override { follow(e); }

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void follow(const PointerEvent& e);
  void updateVisuals();

  float value_ = 0.0f;
};

}  // namespace tb
