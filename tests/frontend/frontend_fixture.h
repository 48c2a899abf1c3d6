#pragma once
// One hidden window and renderer shared by the rendering tests (opening GL is slow under software
// rendering), and helpers to render a world and look at its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/frontend.h"
#include "platform/core/world.h"
#include "platform/services/screen_capture.h"

namespace tb::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb pixel(const RgbaImage& image, int x, int yFromBottom) {
  const int y = image.height - 1 - yFromBottom;
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

inline int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The share of the pixels of a screen rectangle (origin bottom-left) farther than `tolerance`
// from `colour`: how much of an icon is drawn over its background.
inline float shareUnlike(const RgbaImage& image, float x, float y, float width, float height, Rgb colour,
                         int tolerance) {
  int unlike = 0, all = 0;
  for (int py = static_cast<int>(y); py < static_cast<int>(y + height); ++py)
    for (int px = static_cast<int>(x); px < static_cast<int>(x + width); ++px) {
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      ++all;
      if (distance(pixel(image, px, py), colour) > tolerance) ++unlike;
    }
  return all == 0 ? 0.0f : static_cast<float>(unlike) / static_cast<float>(all);
}

class FrontendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    frontend_ = std::make_unique<Frontend>();
    Frontend::Options o;
    o.hidden = true;
    o.vsync = false;
    o.audio = false;
    o.samples = 0;  // exact colours at edges
    std::string error;
    if (!frontend_->open(o, error)) {
      openError_ = error;
      frontend_.reset();
    }
  }
  static void TearDownTestSuite() { frontend_.reset(); }

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(frontend_) << "the front end did not open: " << openError_;
  }

  // Steps the world `frames` frames at `width` x `height` pixels and returns the last frame.
  RgbaImage render(World& world, int width = 270, int height = 480, int frames = 1) {
    frontend_->attach(world);
    for (int i = 0; i < frames; ++i) {
      world.input().setScreenSize(width, height);
      world.step(1.0f / 60.0f);
    }
    RgbaImage image = frontend_->capture().captureFrame();
    frontend_->detach(world);
    saveForInspection(image);
    return image;
  }

  // With TB_TEST_SHOTS=DIR, every rendered picture is kept there for a person to look at.
  static void saveForInspection(const RgbaImage& image) {
    const char* dir = std::getenv("TB_TEST_SHOTS");
    if (!dir) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    writePng(std::filesystem::path(dir) / (std::string(info->test_suite_name()) + "." + info->name() + ".png"), image);
  }

  static inline std::unique_ptr<Frontend> frontend_;
  static inline std::string openError_;
};

}  // namespace tb::test
