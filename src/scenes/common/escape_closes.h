#pragma once
// Escape on a keyboard closes the card this sits on, as its close button would: a desktop
// player expects the key to dismiss a dialog. One card closes per press.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace tb {
class Button;
}

namespace tb::scenes {

class EscapeCloses : public Behaviour<EscapeCloses> {
 public:
  static constexpr std::string_view kTypeName = "EscapeCloses";

  Ref<Button> close;  // the card's own close button

  void update() override;
};

}  // namespace tb::scenes
