#pragma once
// The game's window with its GL context: OpenGL 3.3 core where the driver has it, else
// OpenGL ES 3.0 (phones). Portrait by default, resizable, high-DPI aware.
#include <SDL.h>

#include <string>

#include "frontend/gl/shader.h"

namespace tb {

class SdlWindow {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    std::string title = "Tottle Bear";
    bool hidden = false;
    bool vsync = true;
    bool preferEs = false;  // try OpenGL ES 3.0 first (tests of the phone dialect)
  };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // SDL's video must be initialised. False with a reason.
  bool open(const Options& options, std::string& error);
  gl::Dialect dialect() const { return dialect_; }
  SDL_Window* handle() const { return window_; }

  // Window size in screen points and the drawable size in pixels (larger on high-DPI screens).
  void windowSize(int& width, int& height) const;
  void drawableSize(int& width, int& height) const;
  void swap() const { SDL_GL_SwapWindow(window_); }
  // Makes this window's context the current one again (after another context was used).
  void makeCurrent() const { SDL_GL_MakeCurrent(window_, context_); }
  void setVsync(bool on) const { SDL_GL_SetSwapInterval(on ? 1 : 0); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  gl::Dialect dialect_ = gl::Dialect::Desktop330;
};

}  // namespace tb
