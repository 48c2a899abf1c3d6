#pragma once
// The life of a run: the scene start, the start point and its countdown, the distance and what
// it is worth (labels, achievements, the free tape's expiry), tips and per-frame housekeeping.
#include <string>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class TouchControl;

class RunLifecycle {
 public:
  int wholeMetres(const TouchControl& tc) const;
  void mainStart(TouchControl& tc);
  void StartRunning(TouchControl& tc, float startPoint);
  void updateCountdown(TouchControl& tc);
  void updateDistanceFixed(TouchControl& tc);
  void reportDistanceAchievements(TouchControl& tc);
  void takeBackFreeTape(TouchControl& tc);
  void updateTips(TouchControl& tc);
  void housekeeping(TouchControl& tc);
  void housekeepingFixed(TouchControl& tc);

  // Read by the menus and the phase.
  bool runStarted = false;        // StartRunning was called
  bool countdownPending = false;  // the end of the countdown is still to be handled
  // The shadow as the scene placed it, for a restart.
  Ref<GameObject> shadowParent;
  Vec3 shadowLocalPosition{0.0f};
  Vec3 shadowLocalAngles{0.0f};

 private:
  void applySkin(TouchControl& tc, int index);
  Routine waitForLoading(TouchControl& tc);
  void restartCountdownAnimation(TouchControl& tc);
  void showFirstRunHint(TouchControl& tc);
  std::string pickTip(TouchControl& tc);

  Ref<GameObject> hintPanel_;  // the first-run hint while it is open
};

}  // namespace tb
