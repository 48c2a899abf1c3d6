#pragma once
// A screen capture for the headless runner and tests: a solid image of the screen's size.
#include <array>
#include <cstdint>

#include "platform/services/screen_capture.h"

namespace tb {

class RecordingScreenCapture : public ScreenCapture {
 public:
  void setSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void setColor(std::array<std::uint8_t, 4> rgba) { color_ = rgba; }

  RgbaImage captureFrame() override;
  int captures() const { return captures_; }

 private:
  int width_ = 8;
  int height_ = 8;
  std::array<std::uint8_t, 4> color_{255, 200, 40, 255};
  int captures_ = 0;
};

}  // namespace tb
