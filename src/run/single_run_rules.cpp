/*
 * Reads distance and isOnComplain live from the controller; a slip at exactly 50 m no longer just
 * stumbles.
 */
#include "run/single_run_rules.h"

#include "run/touch_control.h"

namespace tb {

bool SingleRunRules::slipOnlyStumbles(const TouchControl& run, bool) const {
  return run.distance < TouchControl::kFirstMetres;
}

bool SingleRunRules::bearMoves(const TouchControl& run) const { return !run.isOnComplain; }

}  // namespace tb
