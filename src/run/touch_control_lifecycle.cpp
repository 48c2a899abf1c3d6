// The life of a run: the scene start, the start point and its countdown, the distance and what
// it is worth (labels, achievements, the free tape's expiry), tips and per-frame housekeeping.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/ads_service.h"
#include "platform/services/cloud_save.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/linked_service.h"
#include "platform/ui/image.h"
#include "profile/profile_keys.h"
#include "run/ad_initiator.h"
#include "run/in_game_tutorial.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr int kCoinCap = 10000000;

const char* const kFirstRunHint =
    "Congratulations!!\nYou've got free TAPE for your first 500 meters run.\nThis will help you keep running when "
    "you are miss the step. \nEnjoy..";

}  // namespace

// Rounds up, so a metre counts as soon as it is begun: 499.2 already reads as 500, in the label
// and for the achievements alike.
int TouchControl::wholeMetres() const { return static_cast<int>(std::ceil(distance)); }

// Prepares the scene up to the start point; the run itself begins in StartRunning. Panels are
// first set to a common state and then corrected for the sign-in, so the order of the show calls
// matters.
void TouchControl::mainStart() {
  const int mode = Profile::current(world()).getInt(keys::exeBattle);
  if (mode == 1 && networkControl) {
    widgets::show(networkControl, true);
  } else {
    log("exeBattle " + std::to_string(mode));
  }

  if (AdsService* ads = world().service<AdsService>()) ads->requestBanner(adUnits().banner);
  IsInGame = true;
  // Must come before the first use of profile(), which reads and writes under this name.
  namePlayer = Profile::current(world()).userName();
  ProcessItem();
  const Profile p = profile();
  coinAmount = p.userInt(suffix::coinAmount);
  // A balance above the cap is cut in the store as well as on screen: 12000000 becomes 10000000
  // for good.
  if (coinAmount > kCoinCap) {
    coinAmount = kCoinCap;
    p.setUserInt(suffix::coinAmount, coinAmount);
  }
  widgets::setText(cointext, std::to_string(coinAmount));
  widgets::setText(cointextShop, std::to_string(coinAmount));
  // Both sound settings are switched on at each scene start, before StepSound is read back below.
  p.setUserInt(suffix::soundCoinSetting, 1);
  p.setUserInt(suffix::soundStepSetting, 1);
  vibration = p.userInt(suffix::vibrationSetting) == 1;
  StepSound = p.userInt(suffix::soundStepSetting) == 1;

  // Remembers where the shadow hangs and its local pose, so that RestartGame can put it back. A
  // shadow without a parent is remembered with an empty ref.
  if (GameObject* shadow = ShadowTransform.get()) {
    shadowLocalPosition_ = shadow->transform().localPosition();
    shadowLocalAngles_ = shadow->transform().localEulerAngles();
    shadowParent_ = shadow->parent() ? shadow->parent()->ref() : Ref<GameObject>();
  }
  widgets::show(settingsButton, true);
  widgets::show(StartPointPanel, mode == 0);
  for (const Ref<GameObject>* hidden :
       {&BackScorePanel,      &leadTutPanel, &logoPanel,     &ShopCanvas, &AttentionBuble, &EnemyBehindText,
        &StartMenu,           &SharePanel,   &MainMenuPanel, &ReviveBar,  &TrackBar,       &pausePanel,
        &personalRecordPanel, &RestartPanel, &ExitPanel,     &RipBuble,   &Score,          &scoreShare,
        &scoreShareLabel,     &stepText,     &SpeedText,     &SpeedBar})
    widgets::show(*hidden, false);
  if (FireLeftParticle) FireLeftParticle->stop();
  if (FireRightParticle) FireRightParticle->stop();
  widgets::show(leaderPanel, true);

  // The camera's parent is kept, not the camera, because StartRunning moves the whole rig to the
  // bear's position.
  if (GameObject* camera = world().findWithTag("MainCamera", true); camera && camera->parent())
    cameras = camera->parent()->ref();
  if (!anim) anim = Ref<Animator>(gameObject().getComponent<Animator>());
  if (anim) anim->speed = 2.0f;
  startKm = transform().position().z;
  exeDie = 0;
  spawnTips = static_cast<float>(random().range(5, 15));
  // Adds one as the scene starts, whatever becomes of the run.
  DieCount = p.addUserInt(suffix::dieCount, 1);
  // The clock gives one of 1000 seeds. The tip delay above is drawn before the seeding, the
  // enemy's value below after it.
  random().seedFromClock(world().clock().ticks() % 1000);
  // Where the rules allow no chase, a million takes the place of a draw between the
  // EnemySpawnMinMax bounds.
  spawnEnemyRndm = rules().enemyChases(*this) ? random().range(EnemySpawnMinMax.x, EnemySpawnMinMax.y) : 1000000.0f;
  widgets::place(StartPointPanel, {325.48f, -642.0f}, {697.05f, 1308.7f});
  applySkin(p.userInt(suffix::bearMaterial));
  // Has to follow the line that shows leaderPanel, or a signed-in player would see the panel
  // again.
  if (const CloudSave* save = linkedService<CloudSave>(world()); save && save->isSignedIn()) {
    widgets::show(AchPanel, false);
    widgets::show(leaderPanel, false);
  }
  startRoutine(waitForLoading());
}

// An index outside the material list, negative ones included, or a missing renderer leaves the
// bear's present look unchanged.
void TouchControl::applySkin(int index) {
  MeshRenderer* body = skinRenderer.get();
  if (body && index >= 0 && static_cast<std::size_t>(index) < material.size())
    body->material = material[static_cast<std::size_t>(index)];
}

// Polls once a second and waits before the first look, so isCompleteloading comes at least one
// second after the start and up to a second after isWaiting clears.
Routine TouchControl::waitForLoading() {
  for (;;) {
    co_await waitSeconds(1.0f);
    if (!isWaiting) {
      isCompleteloading = true;
      co_return;
    }
  }
}

// Puts the bear at startPoint with the distance at zero and arms the countdown; updateCountdown
// then does the opening of the run. In multiplayer startcount is left as it is, so no 3.5 second
// wait is set here.
void TouchControl::StartRunning(float startPoint) {
  runStarted_ = true;
  // A battle phase is kept, and updateCountdown likewise moves to Running from Countdown alone.
  if (!isBattlePhase(phase_)) setPhase(RunPhase::Countdown);
  if (!isMultiplayerMode) {
    startcount = 3.5f;
    widgets::show(countStart, true);
    restartCountdownAnimation();
    // Comes after the countdown is shown because the hint hides it again.
    if (Profile::current(world()).getInt(keys::firstRun) == 0) showFirstRunHint();
  }
  dovibrateOnce = true;
  countdownPending_ = true;
  widgets::show(StartPointPanel, false);
  widgets::show(gameObject().find("Camerax"), false);
  distance = 0.0f;
  startKm = startPoint;
  // Only z changes; the bear keeps its lane and height, and the rig is set to the very same point.
  Vec3 p = transform().position();
  p.z = startPoint;
  transform().setPosition(p);
  if (GameObject* rig = cameras.get()) rig->transform().setPosition(p);
  // The first-run hint may just have lent a tape, so the held flags are read again here.
  ProcessItem();
  if (GameObject* sign = world().findByName("wooden_sign", true)) sign->setActive(true);
}

// Plays the clip from its first frame, even if an earlier countdown left it partway or finished.
void TouchControl::restartCountdownAnimation() {
  if (GameObject* display = countStart.get())
    if (Animator* a = display->getComponent<Animator>()) a->play("countStartAnim", 0, 0.0f);
}

// The very first run lends a tape for its first 500 m and explains it on a hint panel, which
// holds the countdown until it is closed.
void TouchControl::showFirstRunHint() {
  const Profile p = profile();
  p.addUserInt(suffix::tape, 1);
  // Marks the tape as lent; takeBackFreeTape looks for this 1 once the 500 metres are passed.
  p.setInt(keys::firstTape, 1);
  p.flush();
  widgets::show(countStart, false);
  GameObject* canvas = world().find("Canvas");
  // Without a template or canvas there is no panel to wait for: hintPanel_ is not set here, and
  // updateCountdown reopens the countdown display itself.
  if (!inGameTutorialPanel || !canvas) return;
  GameObject& panel = world().instantiate(*inGameTutorialPanel, canvas);
  panel.setActive(true);
  if (auto* hint = panel.getComponent<inGameTutorial>()) hint->index = 0;
  widgets::setText(panel.find("Image/Text"), kFirstRunHint);
  if (GameObject* icon = panel.find("Image/Image"))
    if (Image* image = icon->getComponent<Image>()) image->sprite = InGameTutorialIcon;
  widgets::show(panel.find("Image/ImageH"), false);
  // updateCountdown holds startcount for as long as this ref tests true.
  hintPanel_ = panel.ref();
}

// Works in two stages: while startcount is above zero it counts down and returns, and on the first
// call after that it opens the run once. The call that reaches zero still returns, so the opening
// comes one call later.
void TouchControl::updateCountdown() {
  if (startcount > 0.0f) {
    if (!hintPanel_) {
      // The display is closed while the hint is up, so its animation starts afresh when counting
      // begins or resumes.
      if (!widgets::isOpen(countStart)) {
        widgets::show(countStart, true);
        restartCountdownAnimation();
      }
      startcount -= time().deltaTime;
      if (startcount < 0.0f) startcount = 0.0f;
    }
    // Touches made before the start are thrown away, so they do not count as steps of the run.
    totalTouchCount = 0;
    if (snowParticle) widgets::show(&snowParticle->gameObject(), false);
    return;
  }
  // StartRunning sets this flag and it is dropped at once, so the opening steps run one time per
  // start.
  if (!countdownPending_) return;
  countdownPending_ = false;
  if (phase_ == RunPhase::Countdown) setPhase(RunPhase::Running);
  dovibrateOnce = false;
  widgets::show(countStart, false);
  if (snowParticle) widgets::show(&snowParticle->gameObject(), true);
  vibrateIfSetting();
  // Taken at the end of the countdown, which keeps the waiting time out of the run time.
  TimeStart = static_cast<float>(time().time);
}

void TouchControl::updateDistanceFixed() {
  const int metres = wholeMetres();
  widgets::setText(stepText, std::to_string(metres) + " m");
  // Animates the score when the whole metre changes, not on each call, and not once the bear has
  // slipped.
  if (metres != lastDistance && slipTime < 1) {
    ScoreAnim(0.05f, 0.0f);
    lastDistance = metres;
  }
  const Profile p = profile();
  widgets::setText(cointext, std::to_string(p.userInt(suffix::coinAmount)));
  // Writes at multiples of ten, and lastCoinUpdateDistance stops repeats while the same metre
  // lasts. A step from 19 straight to 21 writes nothing; the next chance is 30.
  if (isMultiplayerMode && metres % 10 == 0 && metres != lastCoinUpdateDistance) {
    lastCoinUpdateDistance = metres;
    p.raiseUserInt(suffix::multiScore, metres);
  }
}

void TouchControl::reportDistanceAchievements() {
  // Each row pairs a 100 metre window, both ends included, with the flag that records it as sent.
  // At 500 to 600 metres the first row applies; at 601 it no longer does.
  struct Milestone {
    int from, to;
    bool TouchControl::*sent;
    const char* id;
  };
  static constexpr Milestone kMilestones[] = {
      {500, 600, &TouchControl::ac1, GameServiceIds::achievement_500_m_not_bad},
      {1000, 1100, &TouchControl::ac2, GameServiceIds::achievement_1000m_keep_going},
      {5000, 5100, &TouchControl::ac3, GameServiceIds::achievement_5kmjust_the_beginning},
      {10000, 10100, &TouchControl::ac4, GameServiceIds::achievement_10kmare_you_ok},
  };
  const int d = wholeMetres();
  for (const Milestone& m : kMilestones) {
    if (d < m.from || d > m.to || this->*m.sent) continue;
    // Set before the report, so each flag allows one attempt, even if nobody is signed in and
    // reportAchievement sends nothing.
    this->*m.sent = true;
    reportAchievement(m.id);
  }
}

void TouchControl::takeBackFreeTape() {
  // Both ends are excluded: at 500.0 the tape is still lent, at 500.5 it can be taken, and from
  // 510 on it is left alone.
  if (distance <= 500.0f || distance >= 510.0f) return;
  const Profile p = profile();
  if (p.getInt(keys::firstTape) != 1 || p.userInt(suffix::tape) <= 0) return;
  p.useOne(suffix::tape);
  // Without this, the next call within the same ten metres would take another tape.
  p.setInt(keys::firstTape, 0);
  ProcessItem();
}

// Alternates between two timers: TipsTime measures the wait for the next tip, tipsTImer how long
// the open tip has been up. tipsShowd stops the first while the second runs.
void TouchControl::updateTips() {
  if (distance <= 2.0f) return;
  const float dt = time().fixedDeltaTime;
  if (!tipsShowd) {
    TipsTime += dt;
    if (TipsTime >= spawnTips) {
      TipsTime = 0.0f;
      ++cnTips;
      // The first wait comes from mainStart's wider range; later ones are redrawn here and are
      // shorter.
      spawnTips = static_cast<float>(random().range(2, 8));
      // In a battle the tip stays hidden, but its text and cnTips still move on, so no display
      // time is counted.
      if (!isBattleMode() && !isBattleWaiting() && !isBattleStart()) widgets::show(TipsText, true);
      widgets::setText(TipsText, pickTip());
    }
  }
  if (widgets::isOpen(TipsText)) {
    tipsTImer += dt;
    tipsShowd = true;
    if (tipsTImer > 5.0f) {
      widgets::show(TipsText, false);
      tipsTImer = 0.0f;
      tipsShowd = false;
    }
  }
}

// The first four tips are fixed: coins, the store twice, then the scenery. From the fifth on they
// are drawn at random.
std::string TouchControl::pickTip() {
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
  // Capped because any value from 5 up means a random tip, so there is no need to count further.
  if (cnTips > 5) cnTips = 5;
  switch (cnTips) {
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
  int n = random().range(1, 11);
  // Avoids showing the same number twice running. A repeated 10 becomes 11, which is still the
  // last of the eleven entries, as n counts from 1.
  if (n == lastTips) ++n;
  lastTips = n;
  return kRandom[n - 1];
}

void TouchControl::housekeeping() {
  widgets::show(pausePanel, !widgets::isOpen(StartPointPanel));
  if (inBattleState()) {
    widgets::show(RestartPanel, false);
    widgets::copyPlacement(RestartPanel, ContinueButton);
  }
}

// Sets these panels anew on each call, so showing or hiding one of them elsewhere lasts only until
// the next call. The battle block adds three panels that stay shut.
void TouchControl::housekeepingFixed() {
  const bool startPointOpen = widgets::isOpen(StartPointPanel);
  widgets::show(settingsButton, widgets::isOpen(playPanel));
  widgets::show(PlayerList, !startPointOpen);
  widgets::show(backToCustomButton, startPointOpen || widgets::isOpen(BattleUIPanel));
  if (isBattleStart()) {
    widgets::show(enemy, false);
    widgets::show(leaderPanel, false);
    widgets::show(AchPanel, false);
  }
}

// The shared empty set lets callers such as mainStart read a field without a null test, and being
// static it outlives the reference handed out.
const AdUnits& TouchControl::adUnits() const {
  static const AdUnits kNone;
  const AdUnits* units = world().service<AdUnits>();
  return units ? *units : kNone;
}

}  // namespace tb
