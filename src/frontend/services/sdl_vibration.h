#pragma once
// Device vibration through SDL: a haptic device's rumble, else a game controller's; without
// either, vibrating does nothing.
#include <SDL.h>

#include "platform/services/vibration_service.h"

namespace tb {

class SdlVibration : public VibrationService {
 public:
  SdlVibration() = default;
  ~SdlVibration() override;
  SdlVibration(const SdlVibration&) = delete;
  SdlVibration& operator=(const SdlVibration&) = delete;

  // Looks for a device; true when one can rumble.
  bool open();
  bool available() const { return haptic_ || controller_; }
  int requests() const { return requests_; }

  void vibrate(int milliseconds) override { rumble(0.75f, milliseconds); }
  void vibrateDefault() override { rumble(0.75f, 400); }
  void pop() override { rumble(0.9f, 45); }
  void peek() override { rumble(0.45f, 20); }

 private:
  void rumble(float strength, int milliseconds);

  SDL_Haptic* haptic_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  int requests_ = 0;
};

}  // namespace tb
