#pragma once
// Keeps the whole reference canvas on screen: in a window wider than the reference's shape
// (a desktop window turned landscape) the canvas matches the height instead of the width.
#include <string_view>

#include "platform/core/component.h"

namespace tb::screens {

class ScreenFit : public Behaviour<ScreenFit> {
 public:
  static constexpr std::string_view kTypeName = "ScreenFit";

  void awake() override { fit(); }
  void update() override { fit(); }

 private:
  void fit();
};

}  // namespace tb::screens
