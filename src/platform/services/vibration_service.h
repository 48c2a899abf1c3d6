#pragma once
// Device vibration. The game checks the player's vibration setting before calling.
namespace tb {

class VibrationService {
 public:
  virtual ~VibrationService() = default;
  virtual void vibrate(int milliseconds) = 0;
  virtual void vibrateDefault() = 0;
  // Short haptic ticks: "pop" is the stronger, "peek" the lighter.
  virtual void pop() = 0;
  virtual void peek() = 0;
};

}  // namespace tb
