#pragma once
// The three consumables (tape, vitamin, potion) as the run refreshes, shows and uses them, and
// the two-second window in which the bear cannot fall.
#include <string_view>

#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class TouchControl;

class Consumables {
 public:
  void useTape(TouchControl& tc);
  void useVitaminAtSecondStep(TouchControl& tc);
  void ProcessItem(TouchControl& tc);
  void cannotDie(TouchControl& tc);
  void PreventDie(TouchControl& tc);

 private:
  void refreshItem(TouchControl& tc, std::string_view itemSuffix, const Ref<GameObject>& icon,
                   const Ref<GameObject>& count, bool& held);
  void spawnAboveBear(TouchControl& tc, const Ref<GameObject>& effect);
  Routine noFallWindow(TouchControl& tc);

  int noFallOpenings_ = 0;
};

}  // namespace tb
