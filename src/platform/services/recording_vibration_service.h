/*
 * Tallies calls per kind of vibration in one array, which the counting methods read back.
 */
#pragma once
// Counts vibrations instead of shaking a device.
#include <array>

#include "platform/services/vibration_service.h"

namespace tb {

class RecordingVibrationService : public VibrationService {
 public:
  enum class Kind { Milliseconds, Default, Pop, Peek };

  void vibrate(int milliseconds) override {
    lastMilliseconds_ = milliseconds;
    ++counts_[static_cast<int>(Kind::Milliseconds)];
  }
  void vibrateDefault() override { ++counts_[static_cast<int>(Kind::Default)]; }
  void pop() override { ++counts_[static_cast<int>(Kind::Pop)]; }
  void peek() override { ++counts_[static_cast<int>(Kind::Peek)]; }

  int count() const { return counts_[0] + counts_[1] + counts_[2] + counts_[3]; }
  int count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
  int lastMilliseconds() const { return lastMilliseconds_; }

 private:
  // Indexed by Kind's numeric value, so a new kind needs a larger array and another term in
  // count().
  std::array<int, 4> counts_{};
  // Only vibrate() sets this; it stays 0 until then.
  int lastMilliseconds_ = 0;
};

}  // namespace tb
