/*
 * Handles the run screen's buttons by changing the RunController passed in: which widgets show,
 * the flags isPaused, IsInGame and inStartpoint, and a few profile values. Pausing and resuming
 * work as a pair: a pause that hides an open start-point panel notes it in inStartpoint, and
 * resuming puts the panel back. A slipTime of 1 or more counts as a fall, which takes away
 * CONTINUE and blocks resuming. Restarting splits in two: a single run reloads its scene, while a
 * battle has its fields and widgets reset by hand.
 */
#include "run/run_menus.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/cloud_save.h"
#include "platform/services/game_services.h"
#include "platform/services/linked_service.h"
#include "profile/profile_keys.h"
#include "run/ad_initiator.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

// Takes pointers to the controller's Refs, so a group of widgets is switched in one call without
// copying any Ref.
void showAll(std::initializer_list<const Ref<GameObject>*> elements, bool visible) {
  for (const Ref<GameObject>* e : elements) widgets::show(*e, visible);
}

}  // namespace

// Rebuilds and uploads the save record when the cloud glue exists, and always commits the
// store: a pause is where a run's results become durable.
void RunMenus::saveAll(RunController& tc) {
  if (CloudSave* save = linkedService<CloudSave>(tc.world())) save->SaveDataAll();
  tc.profile().flush();
}

// Saves before the guard below, so a pause that is then refused has still committed the store.
void RunMenus::PauseGame(RunController& tc) {
  saveAll(tc);
  log("PAUSE CLICK");
  // Where the form asks for a run, the pause is refused until StartRunning was called or
  // ContinueGame has set IsInGame.
  if (tc.form().pauseNeedsRun && !tc.lifecycle.runStarted && !tc.IsInGame) return;
  showAll({&tc.BattleUIDiePanel, &tc.BattleUIPanel, &tc.ReviveBar}, false);
  widgets::show(tc.ContinueButton, true);
  tc.fall.showBackScore(tc);
  tc.isPaused = true;

  const bool fallen = tc.slipTime >= 1;
  // The full pause screen, with score and sharing, is for a fallen bear or a game already entered
  // through ContinueGame; otherwise the smaller exit and restart menu is shown.
  if (fallen || tc.IsInGame) {
    if (widgets::isOpen(tc.StartPointPanel)) {
      widgets::show(tc.StartPointPanel, false);
      // Remembered so that UnPaused can reopen the panel.
      tc.inStartpoint = true;
    }
    widgets::setText(tc.scoreShare, widgets::textOf(tc.stepText));
    widgets::setText(tc.scoreShareLabel, tc.namePlayer + " reached");
    widgets::show(tc.Score, false);
    showAll({&tc.logoPanel, &tc.SharePanel}, true);
    widgets::show(tc.playPanel, false);
    // Overrides the show above: after a fall there is nothing to resume. escapeKey looks at this
    // button too, so Escape cannot resume a fallen run either.
    widgets::show(tc.ContinueButton, !fallen);
    showAll({&tc.stepText, &tc.SpeedText}, false);
    // Exactly one of the main-menu and exit panels shows, chosen by IsInGame.
    widgets::show(tc.MainMenuPanel, tc.IsInGame);
    widgets::show(tc.ExitPanel, !tc.IsInGame);
    showAll({&tc.RestartPanel, &tc.scoreShare, &tc.scoreShareLabel}, true);
    widgets::show(tc.HowToPanel, false);
  } else {
    showAll({&tc.ExitPanel, &tc.RestartPanel, &tc.leaderPanel, &tc.SpeedText}, true);
    showAll({&tc.StartPointPanel, &tc.StartMenu, &tc.Score, &tc.SpeedBar, &tc.playPanel, &tc.SharePanel, &tc.scoreShare,
             &tc.scoreShareLabel, &tc.personalRecordPanel, &tc.logoPanel},
            false);
    if (!tc.lifecycle.runStarted) widgets::show(tc.NameInputPanel, false);
  }
}

void RunMenus::UnPaused(RunController& tc) {
  // A fallen run stays paused; the way on is a restart or the exit.
  if (tc.slipTime >= 1) return;
  widgets::show(tc.BackScorePanel, false);
  tc.isPaused = false;
  showAll({&tc.MainMenuPanel, &tc.RestartPanel, &tc.personalRecordPanel, &tc.logoPanel, &tc.SharePanel, &tc.scoreShare,
           &tc.scoreShareLabel, &tc.HowToPanel, &tc.DurationLabel, &tc.DurationPanel},
          false);
  if (tc.inStartpoint) {
    widgets::show(tc.StartPointPanel, true);
    // Cleared once used, or a later resume would open the start-point panel in the middle of a
    // run.
    tc.inStartpoint = false;
  }
}

// The branches exclude each other, so one call either resumes or pauses and cannot undo itself.
void RunMenus::escapeKey(RunController& tc) {
  if (!tc.input().getKeyDown(Key::Escape)) return;
  if (tc.isPaused) {
    if (widgets::isOpen(tc.ContinueButton)) UnPaused(tc);
  } else if (widgets::isOpen(tc.pausePanel)) {
    PauseGame(tc);
  }
}

void RunMenus::ContinueGame(RunController& tc) {
  // From here on PauseGame takes its full branch, and its pauseNeedsRun guard no longer refuses.
  tc.IsInGame = true;
  if (tc.anim) tc.anim->speed = 1.0f;
  tc.world().time().timeScale = 1.0f;
  // The start point is offered just for a single run that has not begun; a multiplayer game or a
  // run under way keeps its state.
  if (!tc.isMultiplayerMode && !tc.lifecycle.runStarted) widgets::show(tc.StartPointPanel, true);
  showAll({&tc.HowToPanel, &tc.NameInputPanel}, false);
  widgets::show(tc.pausePanel, true);
  showAll({&tc.playPanel, &tc.RestartPanel, &tc.ExitPanel}, false);
  widgets::show(tc.leaderPanel, true);
  showAll({&tc.Score, &tc.logoPanel}, false);
}

// The steps up to the multiplayer check serve both kinds of restart; those after it are for a
// battle, which keeps its scene.
void RunMenus::RestartGame(RunController& tc) {
  tc.inTunnel = false;
  ++AdInitiator::sceneCounter(tc.world());
  tc.world().time().timeScale = 1.0f;
  tc.reviveCount = 0.0f;
  tc.setBool("Die", false);
  if (GameObject* shadow = tc.ShadowTransform.get()) {
    // The parent is set first because the saved position and angles are local, and so mean
    // something only under the original parent.
    shadow->setParent(tc.lifecycle.shadowParent.get(), false);
    shadow->transform().setLocalPosition(tc.lifecycle.shadowLocalPosition);
    shadow->transform().setLocalEulerAngles(tc.lifecycle.shadowLocalAngles);
  }
  widgets::show(tc.gameObject().find("Camerax"), false);
  if (!tc.isMultiplayerMode) {
    // Reloading the active scene by name builds its objects afresh, so the resets further down are
    // not needed here.
    tc.world().loadScene(tc.world().activeScene().name);
    return;
  }
  // A battle restarts in place: the room and its players stay.
  tc.enemyChase = false;
  widgets::show(tc.StartPointPanel, true);
  showAll({&tc.SpeedText, &tc.MainMenuPanel, &tc.DurationLabel, &tc.personalRecordPanel, &tc.SharePanel,
           &tc.BackScorePanel, &tc.scoreShare, &tc.scoreShareLabel, &tc.RestartPanel, &tc.logoPanel, &tc.ExitPanel,
           &tc.Score, &tc.FingerLeftIcon, &tc.FingerRightIcon},
          false);
  // Removes the Rigidbody component from the camera rig and leaves the rig itself in place.
  if (GameObject* rig = tc.cameras.get())
    if (Rigidbody* body = rig->getComponent<Rigidbody>()) tc.world().destroy(*body);
  // No scene load clears these for a battle, so a new per-run field has to be reset here as well.
  // A slipTime left at 1 would make the next pause count as a fall.
  tc.exeDie = 0;
  tc.slipTime = 0;
  tc.totalTouchCount = 0;
  tc.distance = 0.0f;
  tc.consumables.ProcessItem(tc);
}

// Does not leave at once: it only sets waitAdToExitGame to 2 and returns.
void RunMenus::ExitGame(RunController& tc) { tc.waitAdToExitGame = 2.0f; }

void RunMenus::ShowLeaderboards(RunController& tc) {
  // A stored 1 means the player has dismissed the hint, so the leaderboard opens directly.
  if (tc.profile().userInt(suffix::showTutLead) == 1) {
    openLeaderboard(tc);
    return;
  }
  // Hidden while the hint is up; leaderboardHint shows it again when its wait is over.
  widgets::show(tc.leaderPanel, false);
  tc.startRoutine(leaderboardHint(tc));
}

void RunMenus::openLeaderboard(RunController& tc) {
  if (GameServices* services = tc.signedInServices())
    services->showLeaderboardsUI();
  else
    log("Cannot show leaderboard: not authenticated");
}

// Shows the hint for three real seconds and then opens the leaderboard. DontShowTutLead does not
// stop this routine, so dismissing the hint early still leads to the leaderboard at the end of the
// wait.
Routine RunMenus::leaderboardHint(RunController& tc) {
  widgets::show(tc.leadTutPanel, true);
  co_await waitRealSeconds(3.0f);
  widgets::show(tc.leadTutPanel, false);
  widgets::show(tc.leaderPanel, true);
  openLeaderboard(tc);
}

void RunMenus::DontShowTutLead(RunController& tc) {
  tc.profile().setUserInt(suffix::showTutLead, 1);
  widgets::show(tc.leadTutPanel, false);
}

void RunMenus::ShowAchievements(RunController& tc) {
  if (GameServices* services = tc.signedInServices())
    services->showAchievementsUI();
  else
    log("Cannot show Achievements, not logged in");
}

void RunMenus::ShowPersonalRecords(RunController& tc) { widgets::show(tc.personalRecordPanel, true); }

void RunMenus::HidePersonalRecords(RunController& tc) { widgets::show(tc.personalRecordPanel, false); }

void RunMenus::OpenShop(RunController& tc) {
  // The shop stays shut during a pause, whose screen uses some of the same widgets.
  if (tc.isPaused) return;
  showAll({&tc.FingerLeftIcon, &tc.FingerRightIcon}, false);
  tc.namePlayer = Profile::current(tc.world()).userName();
  widgets::show(tc.ShopCanvas, true);
  widgets::place(tc.ShopCanvas, {0.0f, 0.0f}, {0.0f, 0.0f});
  widgets::show(tc.cointext, false);
  widgets::setText(tc.cointext, std::to_string(tc.profile().userInt(suffix::coinAmount)));
  showAll({&tc.StartPointPanel, &tc.playPanel}, false);
}

// Reads the name and the coin total again, since either may have changed while the shop was open.
void RunMenus::CloseShop(RunController& tc) {
  tc.namePlayer = Profile::current(tc.world()).userName();
  widgets::show(tc.ShopCanvas, false);
  widgets::show(tc.cointext, true);
  widgets::setText(tc.cointext, std::to_string(tc.profile().userInt(suffix::coinAmount)));
  widgets::show(tc.playPanel, true);
  tc.consumables.ProcessItem(tc);  // what was bought works at once
}

// A successful sign-in stores the service's user name. A failed one offers the name panel with the
// saved name, and with no saved name it does nothing.
void RunMenus::OnConnectionResponse(RunController& tc, bool authenticate) {
  const Profile current = Profile::current(tc.world());
  if (authenticate) {
    GameServices* services = tc.world().service<GameServices>();
    if (services) current.setString(keys::username, services->userName());
  } else if (!current.userName().empty()) {
    tc.namePlayer = current.userName();
    widgets::show(tc.NameInputPanel, true);
  }
}

// One half of a sequence that shares the counter tocyoo with addCoinyoo2. This half counts from
// zero, and the call that brings it to exactly 40 sets the stored newScore to 0.
void RunMenus::addCoinyoo(RunController& tc) {
  ++tc.tocyoo;
  if (tc.tocyoo == 40) tc.profile().setUserInt(suffix::newScore, 0);
}

// Ignored until addCoinyoo has brought the counter to 20. Twenty calls there and ten here go 20,
// 21 and so on to 30, which pays 10000 coins and starts over.
void RunMenus::addCoinyoo2(RunController& tc) {
  if (tc.tocyoo < 20) return;
  ++tc.tocyoo;
  // The match is exact: if addCoinyoo has already reached 30, the next call here makes 31 and pays
  // nothing.
  if (tc.tocyoo != 30) return;
  tc.tocyoo = 0;
  const int coins = tc.profile().addUserInt(suffix::coinAmount, 10000);
  tc.playOneShot(tc.die, 1.0f);
  widgets::setText(tc.cointext, std::to_string(coins));
  widgets::setText(tc.cointextShop, std::to_string(coins));
}

}  // namespace tb
