#pragma once
// A sprite (by name) tinted with a colour, optionally filled only in part: bars, gauges, radial
// timers.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace tb {

class Image final : public Behaviour<Image>, public Graphic {
 public:
  static constexpr std::string_view kTypeName = "Image";
  static void reflect(Reflector<Image>& r);

  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.

  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number empties the fill.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace tb
