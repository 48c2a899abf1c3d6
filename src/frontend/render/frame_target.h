#pragma once
// The offscreen frame the renderer draws into (multisampled when asked), resolved into a plain
// one that the window shows and that screen capture reads, so a capture always gets the last
// complete frame.
#include <epoxy/gl.h>

#include "platform/services/screen_capture.h"

namespace tb::render {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)creates the buffers when the size or sample count changed; binds the drawing buffer.
  void begin(int width, int height, int samples);
  // Resolves the drawn frame; from now on it is the one shown and captured.
  void resolve();
  // Copies the resolved frame to the window's framebuffer.
  void present(int windowWidth, int windowHeight) const;
  RgbaImage read() const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasFrame() const { return resolvedOnce_; }

 private:
  void release();

  GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0, requested_ = -1;
  bool resolvedOnce_ = false;
};

}  // namespace tb::render
