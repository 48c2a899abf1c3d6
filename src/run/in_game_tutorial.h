#pragma once
// The one-time hint panel shown inside a run. Closing it remembers, on this device, that its
// hint was seen.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace tb {

class inGameTutorial : public Behaviour<inGameTutorial> {
 public:
  static constexpr std::string_view kTypeName = "inGameTutorial";
  static void reflect(Reflector<inGameTutorial>& r) {
    r.field("index", &inGameTutorial::index)
        .reference("closeButton", &inGameTutorial::closeButton)
        .op("DestroySelf", &inGameTutorial::DestroySelf);
  }

  int index = 0;            // which hint: 0 first run, 1 first jump, 2 first missed obstacle, 3 first chase
  Ref<Button> closeButton;  // bound to DestroySelf on every copy

  // Sets the hint's flag (none for an unknown index), flushes and removes the panel.
  void DestroySelf();
  // The flag of a hint index; empty for an unknown one.
  static std::string_view flagKey(int index);

  void awake() override;
};

}  // namespace tb
