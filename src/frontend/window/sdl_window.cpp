/*
 * Opens a window together with a GL context, trying two context kinds in turn and remembering the
 * dialect of the one that worked. The size queries use the window handle, so they need a
 * successful open first.
 */
#include "frontend/window/sdl_window.h"

#include <utility>

namespace tb {

SdlWindow::~SdlWindow() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const Options& options, std::string& error) {
  struct Attempt {
    int profile, major, minor;
    gl::Dialect dialect;
  };
  Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, gl::Dialect::Desktop330},
                        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, gl::Dialect::Es300}};
  if (options.preferEs) std::swap(attempts[0], attempts[1]);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  for (const Attempt& a : attempts) {
    // SDL reads these attributes while creating the window, so they are set first and each attempt
    // needs a window of its own.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn offscreen
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      dialect_ = a.dialect;
      SDL_GL_MakeCurrent(window_, context_);
      // The swap interval applies to the current context, so this follows making it current.
      setVsync(options.vsync);
      return true;
    }
    error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
    // Dropped so that the next attempt can create a window with other attributes; after the last
    // attempt the destructor finds null.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  return false;
}

void SdlWindow::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void SdlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace tb
