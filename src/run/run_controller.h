#pragma once
// RunController: what every form of the run controller on the bear shares. The public fields
// are the run's shared state, registered by name by each concrete form for the scene data and
// the scenarios; the logic lives in one member per concern, each with its own working state,
// and the controller forwards the operations and sets the order of a frame:
//   run_controller.cpp           phase, rules, per-frame order
//   run_controller_plumbing.cpp  what the concerns share: sounds, animator, copies, vibration, profile
//   run_gait                     steps, speed bands, forward motion, speed bar, keys, turtle
//   run_lifecycle                scene start, start point and countdown, distance and scoring, tips
//   run_fall                     the chasing enemy and the fall sequence
//   run_menus                    pause, continue, restart, exit and the run-screen buttons
//   run_jumps                    jumps and the supersonic boost
//   run_consumables              tape, vitamin, potion and the no-fall window
//   run_feedback                 camera, streaks, sparks, talk bubbles, label pop
//   run_battle_hits              a bomb's stun and a trap's hold in a battle
//   run_room_settings            the battle panel's room settings (race length, seats, bet)
// The battle's screens (lobby, waiting, countdown, race, knock-down, results) are the battle
// rules' part of the frame (RunRules::updatePhase, RunRules::slippedWithoutFall).
// The concrete forms: TouchControl (touch_control.h), whose tap areas call the steps, and
// TouchControl2 (touch_control2.h), which reads the touches itself; controller_form.h lists how
// the shared logic treats them differently.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "profile/profile.h"
#include "run/controller_form.h"
#include "run/run_battle_hits.h"
#include "run/run_consumables.h"
#include "run/run_fall.h"
#include "run/run_feedback.h"
#include "run/run_flow.h"
#include "run/run_gait.h"
#include "run/run_jumps.h"
#include "run/run_lifecycle.h"
#include "run/run_menus.h"
#include "run/run_phase.h"
#include "run/run_room_settings.h"
#include "run/run_rules.h"

namespace tb {

class AdsScripts;
class GameServices;

class RunController : public Component {
 public:
  // ---- Gait -------------------------------------------------------------------------------
  float speedContainer = 0.0f;  // stored speed; 0 = standing
  float touchTimer = 0.0f;      // seconds since the last counted step
  int totalTouchCount = 0;      // steps since the bear last came to rest
  int lastTouchB = 0;           // side of the last counted step: 1 left, 2 right, 0 none
  int slipTime = 0;             // slips not forgiven; 1 or more = falling
  int RunTriger = 0;            // consecutive frames above the run threshold
  bool IsRunning = false;
  float MoveMultiplier = 0.0f;
  float resetSpeedCountainer = 0.0f;  // seconds standing
  float slowRun = 0.0f;               // seconds of slow walking, for the turtle race
  bool IsSlowRun = false;
  float SlowRunTime = 20.0f;
  bool dovibrateOnce = false;  // from the start of a run to the end of its countdown: no slip
  bool StepSound = false;
  bool vibration = false;
  int lastKeypress = 0;       // side of the last keyboard step: 0 left, 1 right
  float startcount = 0.0f;    // start countdown; the bear stands while above 0
  bool isOnComplain = false;  // stumbling in the first 50 m
  bool IsTired = false;       // out of battle energy
  bool simulatedRun = false;  // demonstration mode: runs on its own
  Vec3 startPos{0.0f};
  Vec3 direction{0.0f};
  bool directionChosen = false;

  // ---- Run lifecycle ----------------------------------------------------------------------
  std::string namePlayer;
  bool IsInGame = false;
  bool isWaiting = false;
  bool isCompleteloading = false;
  float startKm = 0.0f;
  float distance = 0.0f;
  float TimeStart = 0.0f;
  int coinAmount = 0;
  int DieCount = 0;
  Vec3 DieLoc{0.0f};
  int exeDie = 0;
  bool isPaused = false;
  bool inStartpoint = false;
  float lastReviveAt = 0.0f;
  float reviveCount = 0.0f;
  float waitAdToExitGame = 0.0f;
  int lastDistance = 0;
  int lastCoinUpdateDistance = 0;
  bool ac1 = false, ac2 = false, ac3 = false, ac4 = false;
  float spawnTips = 0.0f;
  float TipsTime = 0.0f;
  int cnTips = 0;
  int lastTips = 0;
  bool tipsShowd = false;
  float tipsTImer = 0.0f;
  float spawnEnemyRndm = 0.0f;
  bool runOnceDetectEnemy = false;
  bool overideCamShootEnemy = false;
  bool enemyChase = false;
  bool isEnemyNear = false;
  int timeShootEnemy = 0;
  int tocyoo = 0;
  bool cantDie = false;
  Vec2 EnemySpawnMinMax{500.0f, 1000.0f};
  float enemySpeed = 0.1f;  // per-frame advance of the chasing enemy
  float CameraDropForce = 50.0f;

  // ---- Jumps, boost, consumables ----------------------------------------------------------
  bool jumping = false, jumping2 = false;
  float JumpCount = 0.0f;
  bool isJumping = false;
  bool afterJump = false;
  bool jumpDrop = false;
  float yDir = 0.0f;
  float JumpForceZ = 0.0f;
  float JumpSpeed = 0.0f;  // scene value
  float Gravity = 0.0f;    // scene value
  bool isJumps = false;
  bool canJump = false;
  float canJumpPressTime = 1.0f;
  bool Supersonic = false;
  float SupersonicCounter = 0.0f;
  float SupersonicTriggerTime = 10.0f;
  float SupersonicDuration = 10.0f;
  float SupersonicDurationOri = 10.0f;
  float SupersonicBoost = 10.0f;
  bool canSupersonic = true;
  bool isTurbo = false;
  bool AntiSlip = false;
  bool Vitamin = false;
  bool EnergyD = false;
  bool inTunnel = false;

  // ---- Camera and effects -----------------------------------------------------------------
  Vec3 offset{0.0f, 7.0f, -9.5f};
  Vec3 offsetCamPlayer{0.0f};
  float camSpeed = 0.1f;
  bool doSlideCam = false, doSlideCamBack = false;
  int doSlideDir = 0;
  bool istalk = false;

  // ---- Phase ------------------------------------------------------------------------------
  RunPhase phase() const { return phase_; }
  // The one writer of the phase: the controller's own lifecycle, the battle flow, and the
  // battle booleans written by name.
  void setPhase(RunPhase phase) { phase_ = phase; }
  // The battle booleans of the game's fields, as views of the phase.
  bool isBattleMode() const { return phase_ == RunPhase::BattleLobby; }
  bool isBattleWaiting() const { return phase_ == RunPhase::BattleWaiting; }
  bool isBattleStart() const { return phase_ == RunPhase::BattleRacing || phase_ == RunPhase::BattleOver; }
  bool isBattleAllDie() const { return phase_ == RunPhase::BattleOver; }

  // ---- Battle state (driven by the battle components) ------------------------------------
  bool isMultiplayerMode = false;
  bool isBattleDie = false;  // knocked down in the race (set and cleared by the controller)
  bool isBattleRestart = false;
  bool isBattleMaster = false;
  bool isBattleAllInStartPoint = false;
  bool StartBattle = false;
  std::string BattleWinnerName;
  int BattleBet = 0;
  int BattlePrize = 0;
  int BattlePlayerCount = 0;
  int BattleMaxPlayer = 0;
  float finnishKM = 0.0f;
  float startBattleTimer = 3.0f;
  float BattleDieTime = 0.0f;
  float countBackDiePos = 0.0f;
  bool BattleWinGivePrice = false;
  bool FinSoundPlay = false;
  std::string BattleChangeDistance, BattleChangeUser, BattleChangeBet;
  bool bombed = false;
  bool trapped = false;
  bool shielded = false;
  float ReviveBarWidth = 0.0f;  // full width of the revive bar's fill (scene value)

  // ---- Scene references -------------------------------------------------------------------
  Ref<Animator> anim;
  Ref<AudioSource> audioSource;
  AudioClipRef impact, tiredSound, HurtSound, CrackSound, die, ExplosionSound, JumpSound, SupersonicClip,
      SupersonicClip2, WinSound, LoseSound, StartSound, beepSound, playBtn;
  Ref<ParticleSystem> runLeftParticle, runRightParticle, snowParticle, FireLeftParticle, FireRightParticle;
  // Interface elements (objects carrying the widget).
  Ref<GameObject> SpeedBar, stepText, SpeedText, SupersonicBar, FingerLeftIcon, FingerRightIcon, LogText;
  Ref<GameObject> Score, scoreShare, scoreShareLabel, DurationLabel, cointext, cointextShop, TipsText;
  Ref<GameObject> AntiSlipImage, VitaminImage, EnergyDImage, AntislipCount, VitaminCount, EnergyCount;
  Ref<GameObject> StartPointPanel, pausePanel, playPanel, RestartPanel, ExitPanel, MainMenuPanel, SharePanel, logoPanel,
      BackScorePanel, HowToPanel, NameInputPanel, leaderPanel, leadTutPanel, AchPanel, personalRecordPanel,
      DurationPanel, StartMenu, ShopCanvas, ContinueButton, countStart;
  Ref<GameObject> settingsButton, backToCustomButton, ReviveBar, TrackBar, BattleUIPanel, BattleUIDiePanel, PlayerList,
      BattleBearEnergy, ShopButon, FinnishKM;
  // Templates copied during the run.
  Ref<GameObject> TurtleTransform, talkBubble, jumDust, jumDustAfter, AntiSlipEffect, VitaminEffect, EnergyDEffect,
      HitEffectBlood, ExplosionEffect, inGameTutorialPanel, reviveDIePrevab;
  std::string InGameTutorialIcon;  // sprite of the first-run hint
  // World objects.
  Ref<GameObject> enemy, AttentionBuble, EnemyBehindText, RipBuble, ShadowTransform, chatBaloon, networkControl;
  Ref<GameObject> cameras;         // the camera rig: parent of the main camera
  std::vector<Material> material;  // bear skins by index
  Ref<MeshRenderer> skinRenderer;  // the bear's body, which wears the skin

  // ---- Operations -------------------------------------------------------------------------
  // Gait.
  void TouchLeft() { gait.step(*this, Side::Left); }
  void TouchRight() { gait.step(*this, Side::Right); }
  void showSpeedBar(int level) { gait.showSpeedBar(*this, level); }
  // Lifecycle and run screen.
  void mainStart() { lifecycle.mainStart(*this); }
  void StartRunning(float startPoint) { lifecycle.StartRunning(*this, startPoint); }
  void PauseGame() { menus.PauseGame(*this); }
  void UnPaused() { menus.UnPaused(*this); }
  void ContinueGame() { menus.ContinueGame(*this); }
  void RestartGame() { menus.RestartGame(*this); }
  void ExitGame() { menus.ExitGame(*this); }
  void ShowLeaderboards() { menus.ShowLeaderboards(*this); }
  void DontShowTutLead() { menus.DontShowTutLead(*this); }
  void ShowAchievements() { menus.ShowAchievements(*this); }
  void ShowPersonalRecords() { menus.ShowPersonalRecords(*this); }
  void HidePersonalRecords() { menus.HidePersonalRecords(*this); }
  void OpenShop() { menus.OpenShop(*this); }
  void CloseShop() { menus.CloseShop(*this); }
  void addCoinyoo() { menus.addCoinyoo(*this); }
  void addCoinyoo2() { menus.addCoinyoo2(*this); }
  void OnConnectionResponse(bool authenticate) { menus.OnConnectionResponse(*this, authenticate); }
  void PreventDie() { consumables.PreventDie(*this); }
  void cannotDie() { consumables.cannotDie(*this); }
  // The battle panel's room settings.
  void BattleRoomSetting() { roomSettings.BattleRoomSetting(*this); }
  void waitCloseSetting() { roomSettings.closeSoon(*this); }
  void BattleRoomCloseSetting() { roomSettings.closeSoon(*this); }
  void changeSliderDistance() { roomSettings.changeSliderDistance(*this); }
  void changeSliderUser() { roomSettings.changeSliderUser(*this); }
  void changeSliderBet() { roomSettings.changeSliderBet(*this); }
  // Battle weapons.
  void kenabom() { hits.kenabom(*this); }
  void Istraped() { hits.Istraped(*this); }
  // Jumps and consumables.
  void doJump() { jumps.doJump(*this); }
  void doJump2() { jumps.doJump2(*this); }
  void doJumps() { jumps.doJumps(*this); }
  void doBreak() { jumps.doBreak(*this); }
  void ProcessItem() { consumables.ProcessItem(*this); }
  // Effects.
  void TalkComment(std::string text) { feedback.TalkComment(*this, std::move(text)); }
  void GoshakeCameras() { feedback.GoshakeCameras(*this); }
  void playImpactSound() { feedback.playImpactSound(*this); }
  void ScoreAnim(float duration, float delay) { feedback.ScoreAnim(*this, duration, delay); }  // the distance label pop

  // ---- Engine callbacks -------------------------------------------------------------------
  void awake() override;
  void onDestroy() override;
  void update() override;
  void fixedUpdate() override;
  void lateUpdate() override;

  static constexpr float kGroundHeight = 1.25f;
  static constexpr float kFirstMetres = 50.0f;    // where slips may only stumble
  static constexpr float kMetresPerSpeed = 0.4f;  // forward metres per second per unit of stored speed

  // Metres per second the bear runs forward at its stored speed (jumps aside).
  float forwardSpeed() const { return speedContainer * kMetresPerSpeed * MoveMultiplier; }

  // The rules in force: the single run's, or in a battle phase the battle's.
  virtual const RunRules& rules() const { return phaseRules(); }
  // The single run's rules, or in a battle phase the battle's, before a form's own.
  const RunRules& phaseRules() const;
  // What this form of the controller does differently where the forms share the logic.
  virtual const ControllerForm& form() const = 0;
  // Forgets the side of the last step, so the next one may be made with either foot (after
  // standing, at a landing, during the countdown).
  virtual void forgetLastStep() = 0;
  // The ad placements the controller shows its banner and interstitial through (null: none).
  virtual AdsScripts* ads() const;

  // Whether any battle state is on (lobby, waiting, race or knock-down).
  bool inBattleState() const { return isBattlePhase(phase_) || isBattleDie; }
  bool onGround() const;

  // ---- The concerns ------------------------------------------------------------------------
  // Each owns its logic and working state and is handed the controller; other components use
  // the registered fields and operations above.
  RunGait gait;
  RunLifecycle lifecycle;
  RunFall fall;
  RunMenus menus;
  JumpAndBoost jumps;
  Consumables consumables;
  RunFeedback feedback;
  BattleHits hits;
  RoomSettingsPanel roomSettings;

  // ---- What the concerns share --------------------------------------------------------------
  using Side = StepSide;
  using Flow = FrameFlow;
  void shake(float duration, float magnitude, float delay);
  void vibrate(int milliseconds);
  void vibrateIfSetting();
  void playOneShot(const AudioClipRef& clip, float volume);
  bool audioPlaying() const;
  // A copy of a template at a pose, removed after `lifetime` seconds.
  GameObject* spawn(const Ref<GameObject>& effect, const Vec3& position, const Quat& rotation, GameObject* parent,
                    float lifetime);
  void setTrigger(const char* name);
  void resetTrigger(const char* name);
  void setBool(const char* name, bool value);
  // The profile of `namePlayer`, and the game services while signed in (null otherwise).
  Profile profile() const;
  GameServices* signedInServices() const;
  void reportAchievement(const char* id);
  void incrementAchievement(const char* id);

 protected:
  // What the frame's input section does with the touches of the frame, after the jumps and keys.
  virtual FrameFlow touchSection() = 0;

  template <class D>
  friend void reflectRunController(Reflector<D>& r);

  // Writing a battle boolean by name: on enters its phase, off leaves it (a battle boolean
  // that is not on is left alone).
  void writeBattleFlag(RunPhase flagPhase, bool on);
  // The phase of the single run this scene holds, for when a battle phase ends.
  RunPhase singleRunPhase() const;

  RunPhase phase_ = RunPhase::StartPoint;
};

}  // namespace tb
