#pragma once
// Grows and shrinks its object a little in step with its animator while the animator is in
// one state: the bonus chest's button and glows beat while the chest can be claimed. The
// animator's speed sets the beat.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb::scenes {

class PulseScale : public Behaviour<PulseScale> {
 public:
  static constexpr std::string_view kTypeName = "PulseScale";
  static void reflect(Reflector<PulseScale>& r);

  std::string state;     // the state that beats; empty: every state
  float amount = 0.08f;  // the largest change of size, as a part of the object's own size

  void start() override;
  void lateUpdate() override;

 private:
  Vec3 rest_{1.0f};
};

}  // namespace tb::scenes
