/*
 * Builds the desktop services in dependency order, lends them to a world and drives the window.
 * open() has to succeed before events are pumped or frames drawn, since those steps use the window
 * unchecked. After attach(), the world calls renderFrame() through its callback while the caller
 * pumps events between frames; detach() takes the loans back.
 */
#include "frontend/frontend.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/platform_services.h"

namespace tb {

struct Frontend::SdlSession {
  bool ok = false;
  SdlSession() {
    // Mouse and fingers stay apart: the mapper turns each into touches itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  ~SdlSession() { SDL_Quit(); }
};

Frontend::Frontend() = default;

Frontend::~Frontend() {
  // Users go before what they use: the capture refers to the renderer, the renderer drew in the
  // window's GL context, and SDL has to shut down last.
  capture_.reset();
  vibration_.reset();
  audio_.reset();
  renderer_.reset();
  window_.reset();
  sdl_.reset();
}

bool Frontend::open(const Options& options, std::string& error) {
  sdl_ = std::make_unique<SdlSession>();
  if (!sdl_->ok) {
    error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  window_ = std::make_unique<SdlWindow>();
  SdlWindow::Options w;
  w.width = options.width;
  w.height = options.height;
  w.hidden = options.hidden;
  w.vsync = options.vsync;
  if (!window_->open(w, error)) return false;
  renderer_ = std::make_unique<render::Renderer>();
  if (!renderer_->init(window_->dialect(), error, options.cacheDir)) return false;
  renderer_->setSamples(options.samples);
  capture_ = std::make_unique<FrameCapture>(*renderer_);
  audio_ = std::make_unique<audio::SdlAudioOutput>();
  std::string why;
  if (options.audio && !audio_->open(why)) logWarning("audio: " + why + "; the game plays silently");
  vibration_ = std::make_unique<SdlVibration>();
  vibration_->open();
  return true;
}

void Frontend::attach(World& world) {
  // The world receives plain pointers and a callback holding this, so call detach() before the
  // front end is destroyed if the world lives on.
  world.provide<AudioOutput>(audio_.get());
  world.provide<VibrationService>(vibration_.get());
  world.provide<ScreenCapture>(capture_.get());
  world.provide<Clipboard>(&clipboard_);
  if (auto* bundle = world.service<PlatformServices>()) {
    bundle->vibration = vibration_.get();
    bundle->screenCapture = capture_.get();
  }
  world.setRenderCallback([this, &world] { renderFrame(world); });
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  world.input().setScreenSize(w, h);
}

void Frontend::detach(World& world) {
  world.setRenderCallback({});
  // Each slot is cleared only if it still holds this front end's object; a service provided later
  // by someone else stays.
  if (world.service<AudioOutput>() == audio_.get()) world.provide<AudioOutput>(nullptr);
  if (world.service<VibrationService>() == vibration_.get()) world.provide<VibrationService>(nullptr);
  if (world.service<ScreenCapture>() == capture_.get()) world.provide<ScreenCapture>(nullptr);
  if (world.service<Clipboard>() == &clipboard_) world.provide<Clipboard>(nullptr);
  if (auto* bundle = world.service<PlatformServices>()) {
    if (bundle->vibration == vibration_.get()) bundle->vibration = nullptr;
    if (bundle->screenCapture == capture_.get()) bundle->screenCapture = nullptr;
  }
}

bool Frontend::pumpEvents(World& world) {
  ScreenGeometry g;
  window_->windowSize(g.windowWidth, g.windowHeight);
  window_->drawableSize(g.drawableWidth, g.drawableHeight);
  bool open = true;
  SDL_Event e;
  // The queue is drained even after a close event, so the frame's remaining input still arrives.
  while (SDL_PollEvent(&e))
    if (input_.handle(e, g, world.input())) open = false;
  world.input().setScreenSize(g.drawableWidth, g.drawableHeight);
  return open;
}

bool Frontend::pumpWindowEvents() {
  ScreenGeometry g;
  window_->windowSize(g.windowWidth, g.windowHeight);
  window_->drawableSize(g.drawableWidth, g.drawableHeight);
  Input ignored;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (input_.handle(e, g, ignored)) open = false;
  return open;
}

void Frontend::renderFrame(World& world) {
  // The picture is drawn at the size the world's input reports and presented at the window's
  // current pixel size; the two can differ, as pumpWindowEvents() leaves the world's size alone.
  const int width = world.input().screenWidth(), height = world.input().screenHeight();
  window_->makeCurrent();
  renderer_->render(world, width, height);
  int dw = 0, dh = 0;
  window_->drawableSize(dw, dh);
  renderer_->present(dw, dh);
  window_->swap();
  SDL_PumpEvents();  // keeps the window alive while a scenario drives the frames
  const auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor, so n shown frames give n - 1 times.
  if (framesRendered_ > 0) frameMillis_.push_back(std::chrono::duration<double, std::milli>(now - lastShown_).count());
  lastShown_ = now;
  ++framesRendered_;
}

}  // namespace tb
