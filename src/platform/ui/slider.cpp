/*
 * Turns a pointer position into a fraction along the slider's rectangle, the fraction into a
 * value, and the value back into anchors for the fill and the handle. Pointer input and the
 * setters all end in set, which constrains, stores, moves the visuals and then notifies. Reading
 * constrains again, so a range edited later still holds, but the visuals follow at the next set.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tb {

void Slider::reflect(Reflector<Slider>& r) {
  reflectSelectable(r);
  r.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .property("value", [](const Slider& s) { return s.value(); })
      .op("setValue", &Slider::setValue);
}

float Slider::constrain(float v) const {
  // NaN has to go first, since clamp cannot order it. The bounds may be given in either order.
  if (std::isnan(v)) v = minValue;
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Rounding may step past a fractional bound; keep it inside.
  if (wholeNumbers) {
    // A range of 0.5 to 3.7 allows 1 to 3, so 3.6 rounds to 4 and comes back to 3. A range of 0.2
    // to 0.8 holds no whole number, and the value stays fractional.
    const float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
    if (wholeLo <= wholeHi) v = std::clamp(std::round(v), wholeLo, wholeHi);
  }
  return v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(lerp(minValue, maxValue, clamp01(n))); }

void Slider::set(float v, bool notify) {
  const float before = value();
  value_ = constrain(v);
  updateVisuals();
  // Compares constrained values, so dragging on past an end does not notify again.
  if (notify && value_ != before) onValueChanged.invoke(value_);
}

void Slider::follow(const PointerEvent& e) {
  if (!isInteractable()) return;
  const auto* t = getComponent<RectTransform>();
  if (!t) return;
  const Rect r = t->screenRect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float length = horizontal ? r.width : r.height;
  if (length <= 0.0f) return;
  float n = horizontal ? (e.position.x - r.x) / length : (e.position.y - r.y) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed ? 1.0f - n : n;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

}  // namespace tb
