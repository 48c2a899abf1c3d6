/*
 * Finds one device that can rumble and plays short pulses on it. A haptic device is preferred, and
 * a game controller is opened only when no haptic one was kept. Requests are counted even when
 * there is no device.
 */
#include "frontend/services/sdl_vibration.h"

#include <algorithm>

#include "platform/core/log.h"

namespace tb {

SdlVibration::~SdlVibration() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
}

bool SdlVibration::open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      // A handle is kept only once its rumble is initialised; a rejected one is closed before the
      // next is tried.
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
        haptic_ = h;
      else if (h)
        SDL_HapticClose(h);
    }
  }
  if (!haptic_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  if (available()) log("vibration: rumble device found");
  return available();
}

void SdlVibration::rumble(float strength, int milliseconds) {
  ++requests_;
  // Clamped while still signed, since -1 cast to Uint32 would be a huge duration.
  const auto ms = static_cast<Uint32>(std::clamp(milliseconds, 0, 5000));
  if (haptic_)
    SDL_HapticRumblePlay(haptic_, strength, ms);
  else if (controller_) {
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    SDL_GameControllerRumble(controller_, level, level, ms);
  }
}

}  // namespace tb
