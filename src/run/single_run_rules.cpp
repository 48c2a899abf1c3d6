/*
 * Makes slips only stumble strictly below RunController::kFirstMetres, and lets the bear move
 * whenever isOnComplain is false.
 */
#include "run/single_run_rules.h"

#include "run/run_controller.h"

namespace tb {

bool SingleRunRules::slipOnlyStumbles(const RunController& run, bool) const {
  return run.distance < RunController::kFirstMetres;
}

bool SingleRunRules::bearMoves(const RunController& run) const { return !run.isOnComplain; }

}  // namespace tb
