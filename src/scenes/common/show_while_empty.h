#pragma once
// Shows an element only while a text is empty: a picture that stands in for a caption the game
// clears, without printing over it while it still reads.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace tb::scenes {

class ShowWhileEmpty : public Behaviour<ShowWhileEmpty> {
 public:
  static constexpr std::string_view kTypeName = "ShowWhileEmpty";

  Ref<Text> caption;      // watched
  Ref<GameObject> shown;  // shown while the caption is empty (or gone)

  void lateUpdate() override;
};

}  // namespace tb::scenes
