#pragma once
// Keeps a canvas at least as large as its reference layout in both directions: a portrait phone
// matches the width, a landscape window the height, so elements anchored to the edges keep
// their room and nothing designed for 720x1280 falls off a wide screen.
#include "platform/core/component.h"

namespace tb::scenes {

class CanvasFit : public Behaviour<CanvasFit> {
 public:
  static constexpr std::string_view kTypeName = "CanvasFit";
  void awake() override { fit(); }
  void lateUpdate() override { fit(); }

 private:
  void fit();
};

}  // namespace tb::scenes
