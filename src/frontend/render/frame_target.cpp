/*
 * Draws a frame into one framebuffer, then copies its colour into a second, single-sampled one
 * that stays intact while the next frame is drawn. The order is begin(), the drawing, resolve(),
 * then present() or read(), which take from the resolved copy and yield nothing until there is
 * one. A change of size or sample count throws both away, so nothing can be shown or captured
 * until the next resolve().
 */
#include "frontend/render/frame_target.h"

#include <algorithm>

namespace tb::render {

FrameTarget::~FrameTarget() { release(); }

// Zeroing the names makes begin() build the buffers again, and clearing resolvedOnce_ keeps
// present() and read() off the deleted ones. The GL context must be current.
void FrameTarget::release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  GLuint rbs[3] = {drawColor_, drawDepth_, resolveColor_};
  glDeleteRenderbuffers(3, rbs);
  drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
  resolvedOnce_ = false;
}

void FrameTarget::begin(int width, int height, int samples) {
  // Zero or negative sizes become 1, so the buffers always have a valid size.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Compares with the requested count, not the granted one: asking for 16 where the driver allows
  // 8 would otherwise rebuild the buffers each frame.
  if (width != width_ || height != height_ || samples != requested_ || !drawFbo_) {
    release();
    requested_ = samples;
    width_ = width;
    height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    glGenFramebuffers(1, &drawFbo_);
    glGenRenderbuffers(1, &drawColor_);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

void FrameTarget::resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Merges the samples of each pixel. GL demands equal rectangles when the source is multisampled,
  // so any scaling waits for present(). Depth is not carried over.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  resolvedOnce_ = true;
}

void FrameTarget::present(int windowWidth, int windowHeight) const {
  if (!resolvedOnce_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage FrameTarget::read() const {
  RgbaImage image;
  if (!resolvedOnce_) return image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; pictures top-down.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  // With 5 rows, row 0 swaps with 4 and 1 with 3, while the middle one stays.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
  // Whatever alpha the drawing left in the frame, the picture comes out opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace tb::render
