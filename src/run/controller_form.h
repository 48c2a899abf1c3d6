#pragma once
// How one form of the run controller differs from the other in what they share. The concerns
// read their controller's form where the two behave differently, so each difference is one named
// value here, not a test of which controller runs.
namespace tb {

struct ControllerForm {
  // ---- Gait ----------------------------------------------------------------------------------
  // Forward-speed factor in steps of 0.1 by bands of 10 (0.7 to 1.1) instead of a smooth ramp.
  bool bandedMultiplier = false;
  // The turtle counter drops to 0 instead of shrinking, and every full count sends a new turtle
  // that keeps 0.46 of the stored speed.
  bool turtleCounterResets = false;
  // A walk drops the boost charge to 0 instead of letting it shrink.
  bool walkEmptiesCharge = false;
  // The countdown only counts: the display, the step count and the start time are left alone.
  bool plainCountdown = false;
  float demonstrationSpeed = 54.000004f;  // metres per second of the demonstration mode

  // ---- Boost ---------------------------------------------------------------------------------
  float boostFireRate = 150.0f;    // fire particles per second while boosting
  int boostStreakBurst = 10;       // streak burst while boosting in a single run
  bool boostBurstInBattle = true;  // a battle race lowers the burst (to 4)
  bool boostForgivesSlip = true;   // a slip during a single run's boost is forgiven
  bool boostEndTalks = true;       // the end of the boost shows a bubble and opens the no-fall window

  // ---- Consumables ---------------------------------------------------------------------------
  // An item counts as held only at a count of exactly 1, and using it writes 0.
  bool singleItems = false;

  // ---- Lifecycle -----------------------------------------------------------------------------
  // The scene start of the first form: banner, in-game at once, step sound from the settings,
  // the start-point panel by mode, the services buttons hidden for signed-in players.
  bool menuStart = true;
  bool firstRunTape = true;             // the very first run lends a tape for 500 m
  bool pauseButtonWhileInGame = false;  // the pause button follows IsInGame, not the start-point panel
  bool pauseNeedsRun = false;           // a pause before any run and out of game only saves
  bool servicesButtonsFollowStartPoint = false;

  // ---- Fall ----------------------------------------------------------------------------------
  bool fallLosesVitamin = false;
  bool fallBleeds = true;
  int interstitialPace = 2;         // restart count at which the fall shows an interstitial
  bool reviveOfferIsChild = false;  // the back-score panel's own "panel/revive" instead of a copy

  // ---- Camera and jumps ----------------------------------------------------------------------
  float runningCameraHeight = 6.0f, runningCameraBack = -7.0f;
  bool jumpPoseLayer = true;  // the jump pose animator layer follows the jump
};

// The first form: TouchControl, stepped by its tap areas.
inline constexpr ControllerForm kTapForm{};

// The second form: TouchControl2, which reads the touches itself.
inline constexpr ControllerForm kTouchForm{
    .bandedMultiplier = true,
    .turtleCounterResets = true,
    .walkEmptiesCharge = true,
    .plainCountdown = true,
    .demonstrationSpeed = 18.0f,
    .boostFireRate = 300.0f,
    .boostStreakBurst = 200,
    .boostBurstInBattle = false,
    .boostForgivesSlip = false,
    .boostEndTalks = false,
    .singleItems = true,
    .menuStart = false,
    .firstRunTape = false,
    .pauseButtonWhileInGame = true,
    .pauseNeedsRun = true,
    .servicesButtonsFollowStartPoint = true,
    .fallLosesVitamin = true,
    .fallBleeds = false,
    .interstitialPace = 3,
    .reviveOfferIsChild = true,
    .runningCameraHeight = 6.0f,
    .runningCameraBack = -4.0f,
    .jumpPoseLayer = false,
};

}  // namespace tb
