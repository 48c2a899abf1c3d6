#pragma once
// Clips everything below it to its own rectangle, for drawing and for pointer hits (the viewport
// of a scroll view).
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class RectMask final : public Behaviour<RectMask> {
 public:
  static constexpr std::string_view kTypeName = "RectMask";
};

}  // namespace tb
