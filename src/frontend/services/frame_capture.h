#pragma once
// Screen capture from the renderer's last complete frame (main thread, with the GL context).
#include "frontend/render/renderer.h"
#include "platform/services/screen_capture.h"

namespace tb {

class FrameCapture : public ScreenCapture {
 public:
  explicit FrameCapture(const render::Renderer& renderer) : renderer_(renderer) {}
  RgbaImage captureFrame() override { return renderer_.target().read(); }

 private:
  const render::Renderer& renderer_;
};

}  // namespace tb
