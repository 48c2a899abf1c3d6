/*
 * Keeps the controller's item flags, icons and counts in step with the amounts stored in the
 * profile. Using an item lowers the stored amount first and then refreshes all three items from
 * the profile, so the flags follow what is really left. The no-fall window is separate: a routine
 * that raises cantDie and lowers it after a wait.
 */
#include "run/run_consumables.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/vibration_service.h"
#include "profile/profile_keys.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kNoFallWindow = 2.0f;

}  // namespace

void Consumables::useTape(RunController& tc) {
  tc.AntiSlip = false;
  tc.slipTime = 0;
  widgets::show(tc.AntiSlipImage, false);
  // The refresh can turn AntiSlip and its icon back on when more tape is left; if nothing was used
  // up, both stay off.
  if (useUp(tc, suffix::tape)) ProcessItem(tc);
  spawnAboveBear(tc, tc.AntiSlipEffect);
}

void Consumables::useVitaminAtSecondStep(RunController& tc) {
  if (!tc.Vitamin || tc.totalTouchCount != 1) return;
  if (useUp(tc, suffix::vitamin)) ProcessItem(tc);
  spawnAboveBear(tc, tc.VitaminEffect);
}

void Consumables::ProcessItem(RunController& tc) {
  // Must come before the refreshes, since tc.profile() is the profile of namePlayer.
  tc.namePlayer = Profile::current(tc.world()).userName();
  refreshItem(tc, suffix::tape, tc.AntiSlipImage, tc.AntislipCount, tc.AntiSlip);
  refreshItem(tc, suffix::vitamin, tc.VitaminImage, tc.VitaminCount, tc.Vitamin);
  refreshItem(tc, suffix::potion, tc.EnergyDImage, tc.EnergyCount, tc.EnergyD);
  widgets::show(tc.gameObject().find("ShockWave"), tc.EnergyD);
}

void Consumables::refreshItem(RunController& tc, std::string_view itemSuffix, const Ref<GameObject>& icon,
                              const Ref<GameObject>& count, bool& held) {
  const int n = tc.profile().userInt(itemSuffix);
  // With singleItems a count of 1 is held but 3 is not; otherwise both are.
  held = tc.form().singleItems ? n == 1 : n > 0;
  widgets::show(icon, held);
  widgets::show(count, held);
  if (held) widgets::setText(count, std::to_string(n));
}

bool Consumables::useUp(RunController& tc, std::string_view itemSuffix) {
  const Profile p = tc.profile();
  if (!tc.form().singleItems) return p.useOne(itemSuffix);
  if (p.userInt(itemSuffix) <= 0) return false;
  p.setUserInt(itemSuffix, 0);
  return true;
}

void Consumables::spawnAboveBear(RunController& tc, const Ref<GameObject>& effect) {
  tc.spawn(effect, tc.transform().position() + Vec3(0.0f, 3.5f, 0.0f), tc.transform().rotation(), &tc.gameObject(),
           2.0f);
}

void Consumables::cannotDie(RunController& tc) { tc.startRoutine(noFallWindow(tc)); }

void Consumables::PreventDie(RunController& tc) { cannotDie(tc); }

// A window opened again while open lasts two seconds from the latest opening.
Routine Consumables::noFallWindow(RunController& tc) {
  const int opening = ++noFallOpenings_;
  tc.cantDie = true;
  co_await waitSeconds(kNoFallWindow);
  // Opened at 0 s and again at 1.5 s, the first routine wakes at 2 s holding 1 while the counter
  // is 2, so the flag falls only at 3.5 s.
  if (opening == noFallOpenings_) tc.cantDie = false;
}

}  // namespace tb
