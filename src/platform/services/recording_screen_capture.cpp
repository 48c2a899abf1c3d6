/*
 * Fills an image with one colour at the set size, counting each request even when the size yields
 * an empty image.
 */
#include "platform/services/recording_screen_capture.h"

namespace tb {

RgbaImage RecordingScreenCapture::captureFrame() {
  ++captures_;
  RgbaImage image;
  if (width_ <= 0 || height_ <= 0) return image;
  image.width = width_;
  image.height = height_;
  image.pixels.reserve(static_cast<std::size_t>(width_) * height_ * 4);
  for (int i = 0; i < width_ * height_; ++i) image.pixels.insert(image.pixels.end(), color_.begin(), color_.end());
  return image;
}

}  // namespace tb
