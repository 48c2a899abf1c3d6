#pragma once
// The desktop front end in one piece: SDL, the window, the renderer, audio, vibration, input
// mapping, screen capture and the clipboard, offered to a world as its platform services.
//
//   Frontend frontend;
//   frontend.open({}, error);
//   frontend.attach(runtime.world());        // services + render callback
//   while (frontend.pumpEvents(world)) runtime.frame(dt);
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/audio/sdl_audio_output.h"
#include "frontend/input/input_mapper.h"
#include "frontend/render/renderer.h"
#include "frontend/services/frame_capture.h"
#include "frontend/services/sdl_clipboard.h"
#include "frontend/services/sdl_vibration.h"
#include "frontend/window/sdl_window.h"

namespace tb {

class World;

class Frontend {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool vsync = true;
    int samples = 4;
    bool audio = true;
    std::filesystem::path cacheDir;  // where made-once data is kept (the font atlas); none when empty
  };

  Frontend();
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Opens SDL, the window and the renderer (false with a reason); audio and vibration are
  // optional and only logged when missing.
  bool open(const Options& options, std::string& error);

  // Provides the audio output, vibration, screen capture and clipboard to the world (and to its bundle of
  // platform services) and renders each frame at the render point of the world's frame.
  void attach(World& world);
  void detach(World& world);

  // Applies window events to the world's input and sets its screen to the window's pixels.
  // False once the player closed the window.
  bool pumpEvents(World& world);
  // Handles the window's own events and drops the player's input (a replay plays its own).
  // False once the player closed the window.
  bool pumpWindowEvents();
  // Draws the world at its input's screen size and shows it in the window.
  void renderFrame(World& world);

  render::Renderer& renderer() { return *renderer_; }
  SdlWindow& window() { return *window_; }
  audio::SdlAudioOutput& audio() { return *audio_; }
  SdlVibration& vibration() { return *vibration_; }
  ScreenCapture& capture() { return *capture_; }
  long long framesRendered() const { return framesRendered_; }
  // Milliseconds from one shown frame to the next (the whole frame: game, drawing, showing).
  const std::vector<double>& frameMillis() const { return frameMillis_; }

 private:
  struct SdlSession;
  std::unique_ptr<SdlSession> sdl_;  // first: closes SDL after everything below is gone
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<audio::SdlAudioOutput> audio_;
  std::unique_ptr<SdlVibration> vibration_;
  std::unique_ptr<FrameCapture> capture_;
  SdlClipboard clipboard_;
  InputMapper input_;
  long long framesRendered_ = 0;
  std::vector<double> frameMillis_;
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace tb
