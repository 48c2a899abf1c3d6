#pragma once
// The three consumables (tape, vitamin, potion) as the run refreshes, shows and uses them, and
// the two-second window in which the bear cannot fall.
#include <string_view>

#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class RunController;

class Consumables {
 public:
  void useTape(RunController& tc);
  void useVitaminAtSecondStep(RunController& tc);
  void ProcessItem(RunController& tc);
  void cannotDie(RunController& tc);
  void PreventDie(RunController& tc);
  // An item's effect over the bear, carried with it for two seconds.
  void spawnAboveBear(RunController& tc, const Ref<GameObject>& effect);

 private:
  void refreshItem(RunController& tc, std::string_view itemSuffix, const Ref<GameObject>& icon,
                   const Ref<GameObject>& count, bool& held);
  // Uses one of the item when one is held (the second form uses them all); false when none was.
  bool useUp(RunController& tc, std::string_view itemSuffix);
  Routine noFallWindow(RunController& tc);

  int noFallOpenings_ = 0;
};

}  // namespace tb
