/*
 * Keeps the fill amount within 0..1, with NaN taken as 0; reflection reads it through a getter and
 * changes it through the same setter.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace tb {

void Image::reflect(Reflector<Image>& r) {
  r.field("sprite", &Image::sprite)
      .field<bool>("raycastTarget", &Image::raycastTarget)
      .field("fillOrigin", &Image::fillOrigin)
      .property("fillAmount", [](const Image& i) { return i.fillAmount(); })
      .op("setFillAmount", &Image::setFillAmount);
}

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount); }

}  // namespace tb
