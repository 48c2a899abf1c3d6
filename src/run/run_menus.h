#pragma once
// The run screen's menus and buttons: pause, resume, continue, restart, exit, the game-services
// screens, personal records, the in-run shop, the sign-in answer and the hidden coin sequence.
#include "platform/core/routine.h"

namespace tb {

class RunController;

class RunMenus {
 public:
  void PauseGame(RunController& tc);
  void UnPaused(RunController& tc);
  // Escape on a keyboard: the pause button while it shows, CONTINUE while that shows.
  void escapeKey(RunController& tc);
  void ContinueGame(RunController& tc);
  void RestartGame(RunController& tc);
  void ExitGame(RunController& tc);
  void ShowLeaderboards(RunController& tc);
  void DontShowTutLead(RunController& tc);
  void ShowAchievements(RunController& tc);
  void ShowPersonalRecords(RunController& tc);
  void HidePersonalRecords(RunController& tc);
  void OpenShop(RunController& tc);
  void CloseShop(RunController& tc);
  void OnConnectionResponse(RunController& tc, bool authenticate);
  void addCoinyoo(RunController& tc);
  void addCoinyoo2(RunController& tc);

 private:
  void saveAll(RunController& tc);
  void openLeaderboard(RunController& tc);
  Routine leaderboardHint(RunController& tc);
};

}  // namespace tb
