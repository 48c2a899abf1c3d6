#pragma once
// The run screen's two jump buttons show only while the track is in play: a panel over it (the
// start point, the shop) would otherwise sit on top of them in the bottom corners.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace tb {

class JumpButtons : public Behaviour<JumpButtons> {
 public:
  static constexpr std::string_view kTypeName = "JumpButtons";
  static void reflect(Reflector<JumpButtons>& r);

  std::vector<Ref<GameObject>> buttons;
  std::vector<Ref<GameObject>> covers;  // while any of these is open the buttons are hidden

  void lateUpdate() override;
};

}  // namespace tb
