/*
 * Prepares the run screen, starts a run with its countdown, and keeps the distance, tips,
 * milestones and panels up to date while it goes on. mainStart loads the profile's values and sets
 * the scene; StartRunning puts the bear on the line and arms the countdown; updateCountdown
 * releases it once. The tape lent on a first run links three steps: showFirstRunHint gives it and
 * marks it in the profile, updateCountdown waits for its hint, and takeBackFreeTape collects it
 * past 500 m.
 */
#include "run/run_lifecycle.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/cloud_save.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/linked_service.h"
#include "profile/profile_keys.h"
#include "rewards/ads_scripts.h"
#include "run/ad_initiator.h"
#include "run/hint_board.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

// A larger balance is cut to this at start and written back to the profile.
constexpr int kCoinCap = 10000000;

const char* const kFirstRunHint =
    "Congratulations!!\nYou've got free TAPE for your first 500 meters run.\nThis will help you keep running when "
    "you are miss the step. \nEnjoy..";

}  // namespace

// Rounds up, so a started metre counts as whole: 499.2 reads as 500.
int RunLifecycle::wholeMetres(const RunController& tc) const { return static_cast<int>(std::ceil(tc.distance)); }

void RunLifecycle::mainStart(RunController& tc) {
  // The second form starts the run screen directly: no mode, no battle, no banner.
  const bool menuStart = tc.form().menuStart;
  // The form without a menu always gets mode 0, whatever the profile holds.
  const int mode = menuStart ? Profile::current(tc.world()).getInt(keys::exeBattle) : 0;
  if (menuStart) {
    if ((mode == 1 || mode == 2) && tc.networkControl) {  // an online battle or the training race
      widgets::show(tc.networkControl, true);
    } else {
      log("exeBattle " + std::to_string(mode));
    }
    if (AdsScripts* ads = tc.ads()) ads->RequestBanner();
  }
  tc.IsInGame = menuStart;
  tc.namePlayer = Profile::current(tc.world()).userName();
  tc.consumables.ProcessItem(tc);
  tc.roomSettings.wire(tc);
  const Profile p = tc.profile();
  tc.coinAmount = p.userInt(suffix::coinAmount);
  if (tc.coinAmount > kCoinCap) {
    tc.coinAmount = kCoinCap;
    p.setUserInt(suffix::coinAmount, tc.coinAmount);
  }
  widgets::setText(tc.cointext, std::to_string(tc.coinAmount));
  widgets::setText(tc.cointextShop, std::to_string(tc.coinAmount));
  p.setUserInt(suffix::soundCoinSetting, 1);
  p.setUserInt(suffix::soundStepSetting, 1);
  tc.vibration = p.userInt(suffix::vibrationSetting) == 1;
  if (menuStart) tc.StepSound = p.userInt(suffix::soundStepSetting) == 1;  // else off until the first touch

  // Remembers where the shadow sits under its parent before the run begins; a shadow without a
  // parent leaves an empty reference.
  if (GameObject* shadow = tc.ShadowTransform.get()) {
    shadowLocalPosition = shadow->transform().localPosition();
    shadowLocalAngles = shadow->transform().localEulerAngles();
    shadowParent = shadow->parent() ? shadow->parent()->ref() : Ref<GameObject>();
  }
  widgets::show(tc.settingsButton, true);
  widgets::show(tc.StartPointPanel, menuStart && mode == 0);
  if (!menuStart) {
    widgets::show(tc.HowToPanel, true);
    widgets::show(tc.playPanel, true);
  }
  // These are hidden whatever state the scene left them in, so a new start does not inherit panels
  // from an earlier one.
  for (const Ref<GameObject>* hidden :
       {&tc.BackScorePanel,  &tc.leadTutPanel, &tc.logoPanel,           &tc.ShopCanvas,      &tc.AttentionBuble,
        &tc.EnemyBehindText, &tc.StartMenu,    &tc.SharePanel,          &tc.MainMenuPanel,   &tc.ReviveBar,
        &tc.TrackBar,        &tc.pausePanel,   &tc.personalRecordPanel, &tc.RestartPanel,    &tc.ExitPanel,
        &tc.RipBuble,        &tc.Score,        &tc.scoreShare,          &tc.scoreShareLabel, &tc.stepText,
        &tc.SpeedText,       &tc.SpeedBar})
    widgets::show(*hidden, false);
  if (tc.FireLeftParticle) tc.FireLeftParticle->stop();
  if (tc.FireRightParticle) tc.FireRightParticle->stop();
  widgets::show(tc.leaderPanel, true);

  // The rig is the camera's parent, since StartRunning moves the rig and not the camera itself.
  // Without a parent the reference keeps its earlier value.
  if (GameObject* camera = tc.world().findWithTag("MainCamera", true); camera && camera->parent())
    tc.cameras = camera->parent()->ref();
  if (!tc.anim) tc.anim = Ref<Animator>(tc.gameObject().getComponent<Animator>());
  if (tc.anim) tc.anim->speed = 2.0f;
  tc.startKm = tc.transform().position().z;
  tc.exeDie = 0;
  // Drawn ahead of the reseed below, so it does not shift the draws that follow it.
  tc.spawnTips = static_cast<float>(tc.random().range(5, 15));
  tc.DieCount = p.addUserInt(suffix::dieCount, 1);
  // The run draws from its scene's seed (never the clock again), so a recording replays it.
  tc.random().reseedScene();
  // Without a chasing enemy the value is set so high that a normal run does not reach it.
  tc.spawnEnemyRndm =
      tc.rules().enemyChases(tc) ? tc.random().range(tc.EnemySpawnMinMax.x, tc.EnemySpawnMinMax.y) : 1000000.0f;
  widgets::place(tc.StartPointPanel, {325.48f, -642.0f}, {697.05f, 1308.7f});
  applySkin(tc, p.userInt(suffix::bearMaterial));
  const CloudSave* save = linkedService<CloudSave>(tc.world());
  if (menuStart && save && save->isSignedIn()) {
    widgets::show(tc.AchPanel, false);
    widgets::show(tc.leaderPanel, false);
  }
  tc.startRoutine(waitForLoading(tc));
}

void RunLifecycle::applySkin(RunController& tc, int index) {
  MeshRenderer* body = tc.skinRenderer.get();
  // An index outside the material list, negative ones included, leaves the bear's present skin.
  if (body && index >= 0 && static_cast<std::size_t>(index) < tc.material.size())
    body->material = tc.material[static_cast<std::size_t>(index)];
}

// Looks once a second, and for the first time after a full second, so loading is reported up to a
// second after isWaiting clears.
Routine RunLifecycle::waitForLoading(RunController& tc) {
  for (;;) {
    co_await waitSeconds(1.0f);
    if (!tc.isWaiting) {
      tc.isCompleteloading = true;
      co_return;
    }
  }
}

void RunLifecycle::StartRunning(RunController& tc, float startPoint) {
  runStarted = true;
  // A battle phase already set by the room must survive this call.
  if (!isBattlePhase(tc.phase())) tc.setPhase(RunPhase::Countdown);
  // A battle has its own countdown: the room may put the bear on the line before it says the
  // game is a multiplayer one (a training race does), so the battle phase counts as well.
  if (!tc.isMultiplayerMode && !isBattlePhase(tc.phase())) {
    tc.startcount = 3.5f;
    widgets::show(tc.countStart, true);
    restartCountdownAnimation(tc);
    if (tc.form().firstRunTape && Profile::current(tc.world()).getInt(keys::firstRun) == 0) showFirstRunHint(tc);
  }
  // Until the countdown ends this keeps RunGait::step from judging a repeated foot as a slip.
  tc.dovibrateOnce = true;
  // Lets the closing part of updateCountdown run exactly once for this start. In a battle no count
  // is set here, so that part can come as soon as startcount is not above zero.
  countdownPending = true;
  widgets::show(tc.StartPointPanel, false);
  widgets::show(tc.gameObject().find("Camerax"), false);
  tc.distance = 0.0f;
  // The start mark, the bear and the rig all take the same z, so the distance begins at zero and
  // the camera has no gap to cross.
  tc.startKm = startPoint;
  Vec3 p = tc.transform().position();
  p.z = startPoint;
  tc.transform().setPosition(p);
  if (GameObject* rig = tc.cameras.get()) rig->transform().setPosition(p);
  // Read again here because the first-run hint may just have added a tape.
  tc.consumables.ProcessItem(tc);
  if (GameObject* sign = tc.world().findByName("wooden_sign", true)) sign->setActive(true);
}

void RunLifecycle::restartCountdownAnimation(RunController& tc) {
  // Plays from time 0, so a display shown for the second time does not resume halfway.
  if (GameObject* display = tc.countStart.get())
    if (Animator* a = display->getComponent<Animator>()) a->play("countStartAnim", 0, 0.0f);
}

// The very first run lends a tape for its first 500 m and explains it on a hint panel, which
// holds the countdown until it is closed.
void RunLifecycle::showFirstRunHint(RunController& tc) {
  const Profile p = tc.profile();
  p.addUserInt(suffix::tape, 1);
  // The mark tells takeBackFreeTape that one tape is only lent; it is flushed together with the
  // tape itself.
  p.setInt(keys::firstTape, 1);
  p.flush();
  widgets::show(tc.countStart, false);
  // Without a hint panel the tape is still lent. Nothing then holds slot 0, so updateCountdown
  // brings the count display back and goes on.
  if (!tc.inGameTutorialPanel) return;
  HintBoard& board = HintBoard::of(tc.world());
  // Slot 0 is the one updateCountdown asks about.
  board.request(tc.world(), {0, tc.inGameTutorialPanel, {}, kFirstRunHint, tc.InGameTutorialIcon});
  if (GameObject* panel = board.panelOf(0)) widgets::show(panel->find("Image/ImageH"), false);
}

// Has three stages: counting down, the single update that releases the bear, and then nothing. The
// plain form counts without looking at the hint board or the display.
void RunLifecycle::updateCountdown(RunController& tc) {
  const bool plain = tc.form().plainCountdown;
  if (tc.startcount > 0.0f && plain) {
    tc.startcount -= tc.time().deltaTime;
    if (tc.startcount < 0.0f) tc.startcount = 0.0f;
    tc.forgetLastStep();
    return;
  }
  if (tc.startcount > 0.0f) {
    if (!HintBoard::of(tc.world()).holds(0)) {
      // The hint hid the display, so once it is closed the display returns and its animation
      // starts over.
      if (!widgets::isOpen(tc.countStart)) {
        widgets::show(tc.countStart, true);
        restartCountdownAnimation(tc);
      }
      tc.startcount -= tc.time().deltaTime;
      // The count stops at exactly 0 and the call returns; the release below waits for the next
      // call. From 0.01 with a frame of 0.02 s it is set to 0, not -0.01.
      if (tc.startcount < 0.0f) tc.startcount = 0.0f;
    }
    // Repeated on every update of the count, so taps made while waiting do not decide which foot
    // must come first.
    tc.forgetLastStep();
    if (tc.snowParticle) widgets::show(&tc.snowParticle->gameObject(), false);
    return;
  }
  // From here on the call is reached on every update of the run, and the flag turns all but the
  // first away.
  if (!countdownPending) return;
  countdownPending = false;
  if (tc.phase() == RunPhase::Countdown) tc.setPhase(RunPhase::Running);
  tc.dovibrateOnce = false;
  widgets::show(tc.countStart, false);
  if (tc.snowParticle) widgets::show(&tc.snowParticle->gameObject(), true);
  tc.vibrateIfSetting();
  if (!plain) tc.TimeStart = static_cast<float>(tc.time().time);
}

void RunLifecycle::updateDistanceFixed(RunController& tc) {
  const int metres = wholeMetres(tc);
  widgets::setText(tc.stepText, std::to_string(metres) + " m");
  // The label pops once for each new metre, and not at all after a slip.
  if (metres != tc.lastDistance && tc.slipTime < 1) {
    tc.feedback.ScoreAnim(tc, 0.05f, 0.0f);
    tc.lastDistance = metres;
  }
  const Profile p = tc.profile();
  widgets::setText(tc.cointext, std::to_string(p.userInt(suffix::coinAmount)));
  // The number stays the same over many updates, so the last written metre is remembered. 29.3 m
  // reads as 30 and is written once, and the next write comes at 40.
  if (tc.isMultiplayerMode && metres % 10 == 0 && metres != tc.lastCoinUpdateDistance) {
    tc.lastCoinUpdateDistance = metres;
    p.raiseUserInt(suffix::multiScore, metres);
  }
}

void RunLifecycle::reportDistanceAchievements(RunController& tc) {
  struct Milestone {
    int from, to;
    // Points at the controller's own flag, so each milestone is reported once and the table needs
    // no state.
    bool RunController::*sent;
    const char* id;
  };
  // Read at each call: the identifiers come from the settings.
  const Milestone kMilestones[] = {
      {500, 600, &RunController::ac1, GameServiceIds::achievement_500_m_not_bad},
      {1000, 1100, &RunController::ac2, GameServiceIds::achievement_1000m_keep_going},
      {5000, 5100, &RunController::ac3, GameServiceIds::achievement_5kmjust_the_beginning},
      {10000, 10100, &RunController::ac4, GameServiceIds::achievement_10kmare_you_ok},
  };
  const int d = wholeMetres(tc);
  for (const Milestone& m : kMilestones) {
    // Both ends of the window count. A distance first seen past the window, say 601, no longer
    // reports the 500 m milestone.
    if (d < m.from || d > m.to || tc.*m.sent) continue;
    tc.*m.sent = true;
    tc.reportAchievement(m.id);
  }
}

void RunLifecycle::takeBackFreeTape(RunController& tc) {
  if (!tc.form().firstRunTape) return;
  // Acts only strictly between 500 and 510 m. Clearing the mark afterwards keeps later updates in
  // that stretch from taking another tape.
  if (tc.distance <= 500.0f || tc.distance >= 510.0f) return;
  const Profile p = tc.profile();
  // Nothing is taken when no tape is left, so the count cannot go below zero here.
  if (p.getInt(keys::firstTape) != 1 || p.userInt(suffix::tape) <= 0) return;
  p.useOne(suffix::tape);
  p.setInt(keys::firstTape, 0);
  tc.consumables.ProcessItem(tc);
}

void RunLifecycle::updateTips(RunController& tc) {
  if (tc.distance <= 2.0f) return;
  const float dt = tc.time().fixedDeltaTime;
  // The wait for the next tip stands still while one is on show. In a battle the text is set but
  // not opened, so the wait simply starts again.
  if (!tc.tipsShowd) {
    tc.TipsTime += dt;
    if (tc.TipsTime >= tc.spawnTips) {
      tc.TipsTime = 0.0f;
      ++tc.cnTips;
      tc.spawnTips = static_cast<float>(tc.random().range(2, 8));
      if (!tc.isBattleMode() && !tc.isBattleWaiting() && !tc.isBattleStart()) widgets::show(tc.TipsText, true);
      widgets::setText(tc.TipsText, pickTip(tc));
    }
  }
  if (widgets::isOpen(tc.TipsText)) {
    tc.tipsTImer += dt;
    tc.tipsShowd = true;
    // A tip stays for five seconds; clearing tipsShowd then starts the wait for the next one.
    if (tc.tipsTImer > 5.0f) {
      widgets::show(tc.TipsText, false);
      tc.tipsTImer = 0.0f;
      tc.tipsShowd = false;
    }
  }
}

std::string RunLifecycle::pickTip(RunController& tc) {
  static const char* const kGetCoins = "Tips: Get coins by running, multiplied by distance";
  static const char* const kStore = "Tips: Check the store to get items that make easier for you to run";
  static const char* const kScenery = "Tips: Keep Running.. More Beautifull scenery waiting for you ";
  static const char* const kRandom[] = {
      "Tips: keep focus on your fingers not on this text.",
      "Tips: stay relaxed, no need to hurry.",
      "Tips: the enemy won't be able to catch you if you are faster.",
      "Tips: just keep running...just keep running....",
      "Tips: if you are tired, rest immediately.",
      "Tips: Stay relaxed, no need to hurry..",
      "Tips: keep focus on your fingers not on this text.",
      kGetCoins,
      kStore,
      "Tips: Compete with others and see the results on the leaderboard",
      kScenery,
  };
  // The first four tips come in a fixed order: coins, the store twice, then the scenery. From the
  // fifth on the count stays at 5 and the choice is random.
  if (tc.cnTips > 5) tc.cnTips = 5;
  switch (tc.cnTips) {
    case 1:
      return kGetCoins;
    case 2:
    case 3:
      return kStore;
    case 4:
      return kScenery;
    default:
      break;
  }
  // Counts from 1, hence n - 1 below. A repeat moves on by one, so 4 after 4 becomes 5. The table
  // has eleven entries, so the draw itself must not pass 10.
  int n = tc.random().range(1, 11);
  if (n == tc.lastTips) ++n;
  tc.lastTips = n;
  return kRandom[n - 1];
}

void RunLifecycle::housekeeping(RunController& tc) {
  // One form ties the pause panel to IsInGame, the other shows it whenever the start panel is
  // closed.
  widgets::show(tc.pausePanel, tc.form().pauseButtonWhileInGame ? tc.IsInGame : !widgets::isOpen(tc.StartPointPanel));
  if (tc.inBattleState()) {
    widgets::show(tc.RestartPanel, false);
    widgets::copyPlacement(tc.RestartPanel, tc.ContinueButton);
  }
}

void RunLifecycle::housekeepingFixed(RunController& tc) {
  const bool startPointOpen = widgets::isOpen(tc.StartPointPanel);
  widgets::show(tc.settingsButton, widgets::isOpen(tc.playPanel));
  widgets::show(tc.PlayerList, !startPointOpen);
  widgets::show(tc.backToCustomButton, startPointOpen || widgets::isOpen(tc.BattleUIPanel));
  if (tc.form().servicesButtonsFollowStartPoint) {
    widgets::show(tc.leaderPanel, !startPointOpen);
    widgets::show(tc.AchPanel, true);
  }
  // Comes last on purpose: it hides the buttons that the lines above may just have shown.
  if (tc.isBattleStart()) {
    widgets::show(tc.enemy, false);
    widgets::show(tc.leaderPanel, false);
    widgets::show(tc.AchPanel, false);
  }
}

}  // namespace tb
