#pragma once
// The life of a run: the scene start, the start point and its countdown, the distance and what
// it is worth (labels, achievements, the free tape's expiry), tips and per-frame housekeeping.
#include <string>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class RunController;

class RunLifecycle {
 public:
  int wholeMetres(const RunController& tc) const;
  void mainStart(RunController& tc);
  void StartRunning(RunController& tc, float startPoint);
  void updateCountdown(RunController& tc);
  void updateDistanceFixed(RunController& tc);
  void reportDistanceAchievements(RunController& tc);
  void takeBackFreeTape(RunController& tc);
  void updateTips(RunController& tc);
  void housekeeping(RunController& tc);
  void housekeepingFixed(RunController& tc);

  // Read by the menus and the phase.
  bool runStarted = false;        // StartRunning was called
  bool countdownPending = false;  // the end of the countdown is still to be handled
  // The shadow as the scene placed it, for a restart.
  Ref<GameObject> shadowParent;
  Vec3 shadowLocalPosition{0.0f};
  Vec3 shadowLocalAngles{0.0f};

 private:
  void applySkin(RunController& tc, int index);
  Routine waitForLoading(RunController& tc);
  void restartCountdownAnimation(RunController& tc);
  void showFirstRunHint(RunController& tc);
  std::string pickTip(RunController& tc);
};

}  // namespace tb
