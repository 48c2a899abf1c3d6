#pragma once
// The run screen's menus and buttons: pause, resume, continue, restart, exit, the game-services
// screens, personal records, the in-run shop, the sign-in answer and the hidden coin sequence.
#include "platform/core/routine.h"

namespace tb {

class TouchControl;

class RunMenus {
 public:
  void PauseGame(TouchControl& tc);
  void UnPaused(TouchControl& tc);
  // Escape on a keyboard: the pause button while it shows, CONTINUE while that shows.
  void escapeKey(TouchControl& tc);
  void ContinueGame(TouchControl& tc);
  void RestartGame(TouchControl& tc);
  void ExitGame(TouchControl& tc);
  void ShowLeaderboards(TouchControl& tc);
  void DontShowTutLead(TouchControl& tc);
  void ShowAchievements(TouchControl& tc);
  void ShowPersonalRecords(TouchControl& tc);
  void HidePersonalRecords(TouchControl& tc);
  void OpenShop(TouchControl& tc);
  void CloseShop(TouchControl& tc);
  void OnConnectionResponse(TouchControl& tc, bool authenticate);
  void addCoinyoo(TouchControl& tc);
  void addCoinyoo2(TouchControl& tc);

 private:
  void saveAll(TouchControl& tc);
  void openLeaderboard(TouchControl& tc);
  Routine leaderboardHint(TouchControl& tc);
};

}  // namespace tb
