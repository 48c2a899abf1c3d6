// The run screen's menus and buttons: pause, resume, continue, restart, exit, the game-services
// screens, personal records, the in-run shop, the sign-in answer and the hidden coin sequence.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/cloud_save.h"
#include "platform/services/game_services.h"
#include "platform/services/linked_service.h"
#include "profile/profile_keys.h"
#include "run/ad_initiator.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

// Takes addresses because an initializer_list cannot hold references; the refs themselves are not
// copied.
void showAll(std::initializer_list<const Ref<GameObject>*> elements, bool visible) {
  for (const Ref<GameObject>* e : elements) widgets::show(*e, visible);
}

}  // namespace

// Rebuilds and uploads the save record when the cloud glue exists, and always commits the
// store: a pause is where a run's results become durable.
void TouchControl::saveAll() {
  if (CloudSave* save = linkedService<CloudSave>(world())) save->SaveDataAll();
  profile().flush();
}

// Saves first, then picks one of two layouts: the share and score view for a run in play or a
// fallen bear, or the plain exit and restart view. Time is not stopped here; the method sets
// isPaused.
void TouchControl::PauseGame() {
  saveAll();
  log("PAUSE CLICK");
  showAll({&BattleUIDiePanel, &BattleUIPanel, &ReviveBar}, false);
  widgets::show(ContinueButton, true);
  showBackScore();
  isPaused = true;

  const bool fallen = slipTime >= 1;
  if (fallen || IsInGame) {
    if (widgets::isOpen(StartPointPanel)) {
      widgets::show(StartPointPanel, false);
      // Remembers that the start point was open, so that UnPaused can bring it back.
      inStartpoint = true;
    }
    // Copies the distance from its label, which is hidden a few lines further on, so the shared
    // figure is the one the player last saw.
    widgets::setText(scoreShare, widgets::textOf(stepText));
    widgets::setText(scoreShareLabel, namePlayer + " reached");
    widgets::show(Score, false);
    showAll({&logoPanel, &SharePanel}, true);
    widgets::show(playPanel, false);
    // Overrides the show above: a fallen bear gets no continue button, in line with UnPaused,
    // which refuses to resume it.
    widgets::show(ContinueButton, !fallen);
    showAll({&stepText, &SpeedText}, false);
    // Exactly one of the two panels is shown: the main menu while IsInGame holds, otherwise the
    // exit panel.
    widgets::show(MainMenuPanel, IsInGame);
    widgets::show(ExitPanel, !IsInGame);
    showAll({&RestartPanel, &scoreShare, &scoreShareLabel}, true);
    widgets::show(HowToPanel, false);
  } else {
    showAll({&ExitPanel, &RestartPanel, &leaderPanel, &SpeedText}, true);
    showAll({&StartPointPanel, &StartMenu, &Score, &SpeedBar, &playPanel, &SharePanel, &scoreShare, &scoreShareLabel,
             &personalRecordPanel, &logoPanel},
            false);
    if (!runStarted_) widgets::show(NameInputPanel, false);
  }
}

// After a slip it returns before changing anything, so isPaused stays set and the pause screen
// stays up.
void TouchControl::UnPaused() {
  if (slipTime >= 1) return;
  widgets::show(BackScorePanel, false);
  isPaused = false;
  showAll({&MainMenuPanel, &RestartPanel, &personalRecordPanel, &logoPanel, &SharePanel, &scoreShare, &scoreShareLabel,
           &HowToPanel, &DurationLabel, &DurationPanel},
          false);
  if (inStartpoint) {
    widgets::show(StartPointPanel, true);
    inStartpoint = false;
  }
}

// Puts the clock and the animator at normal speed, where mainStart had set the animator to 2. It
// does not touch isPaused; that is the work of UnPaused.
void TouchControl::ContinueGame() {
  IsInGame = true;
  if (anim) anim->speed = 1.0f;
  world().time().timeScale = 1.0f;
  // Once StartRunning has been called, the start point is not offered again, and a multiplayer
  // game does not get it here at all.
  if (!isMultiplayerMode && !runStarted_) widgets::show(StartPointPanel, true);
  showAll({&HowToPanel, &NameInputPanel}, false);
  widgets::show(pausePanel, true);
  showAll({&playPanel, &RestartPanel, &ExitPanel}, false);
  widgets::show(leaderPanel, true);
  showAll({&Score, &logoPanel}, false);
}

// Single player reloads the whole scene, while a battle resets its state by hand. What is done
// before the split holds for both.
void TouchControl::RestartGame() {
  inTunnel = false;
  ++AdInitiator::sceneCounter(world());
  world().time().timeScale = 1.0f;
  reviveCount = 0.0f;
  setBool("Die", false);
  // Uses the place saved by mainStart. The parent is set first, since the local position and
  // angles are measured from it.
  if (GameObject* shadow = ShadowTransform.get()) {
    shadow->setParent(shadowParent_.get(), false);
    shadow->transform().setLocalPosition(shadowLocalPosition_);
    shadow->transform().setLocalEulerAngles(shadowLocalAngles_);
  }
  widgets::show(gameObject().find("Camerax"), false);
  if (!isMultiplayerMode) {
    world().loadScene(world().activeScene().name);
    return;
  }
  // A battle restarts in place: the room and its players stay.
  enemyChase = false;
  widgets::show(StartPointPanel, true);
  showAll({&SpeedText, &MainMenuPanel, &DurationLabel, &personalRecordPanel, &SharePanel, &BackScorePanel, &scoreShare,
           &scoreShareLabel, &RestartPanel, &logoPanel, &ExitPanel, &Score, &FingerLeftIcon, &FingerRightIcon},
          false);
  // Removes the physics body from the camera rig; the rig itself stays and follows the next start.
  if (GameObject* rig = cameras.get())
    if (Rigidbody* body = rig->getComponent<Rigidbody>()) world().destroy(*body);
  // No scene load clears these in a battle. With slipTime back at zero, UnPaused and updateBoost
  // work again.
  exeDie = 0;
  slipTime = 0;
  totalTouchCount = 0;
  distance = 0.0f;
  ProcessItem();
}

// Starts a wait and returns; the game does not close within this call.
void TouchControl::ExitGame() { waitAdToExitGame = 2.0f; }

// Shows the hint before the leaderboard until showTutLead is stored as 1, which DontShowTutLead
// does.
void TouchControl::ShowLeaderboards() {
  if (profile().userInt(suffix::showTutLead) == 1) {
    openLeaderboard();
    return;
  }
  widgets::show(leaderPanel, false);
  startRoutine(leaderboardHint());
}

void TouchControl::openLeaderboard() {
  if (GameServices* services = signedInServices())
    services->showLeaderboardsUI();
  else
    log("Cannot show leaderboard: not authenticated");
}

Routine TouchControl::leaderboardHint() {
  widgets::show(leadTutPanel, true);
  // Waits in real time, so the hint also passes while the game's time scale is zero.
  co_await waitRealSeconds(3.0f);
  widgets::show(leadTutPanel, false);
  widgets::show(leaderPanel, true);
  openLeaderboard();
}

// Takes effect from the next ShowLeaderboards. A hint already running still opens the leaderboard
// when its three seconds are over.
void TouchControl::DontShowTutLead() {
  profile().setUserInt(suffix::showTutLead, 1);
  widgets::show(leadTutPanel, false);
}

void TouchControl::ShowAchievements() {
  if (GameServices* services = signedInServices())
    services->showAchievementsUI();
  else
    log("Cannot show Achievements, not logged in");
}

void TouchControl::ShowPersonalRecords() { widgets::show(personalRecordPanel, true); }
void TouchControl::HidePersonalRecords() { widgets::show(personalRecordPanel, false); }

void TouchControl::OpenShop() {
  // The pause screen has its own set of panels, and opening the shop over it would mix the two.
  if (isPaused) return;
  showAll({&FingerLeftIcon, &FingerRightIcon}, false);
  // Refreshed before the balance is read, because profile() looks it up under this name.
  namePlayer = Profile::current(world()).userName();
  widgets::show(ShopCanvas, true);
  widgets::place(ShopCanvas, {0.0f, 0.0f}, {0.0f, 0.0f});
  widgets::show(cointext, false);
  widgets::setText(cointext, std::to_string(profile().userInt(suffix::coinAmount)));
  showAll({&StartPointPanel, &playPanel}, false);
}

void TouchControl::CloseShop() {
  namePlayer = Profile::current(world()).userName();
  widgets::show(ShopCanvas, false);
  widgets::show(cointext, true);
  // Read from the store again, since purchases may have changed the balance while the label was
  // hidden.
  widgets::setText(cointext, std::to_string(profile().userInt(suffix::coinAmount)));
  widgets::show(playPanel, true);
  ProcessItem();  // what was bought works at once
}

// A successful sign-in stores the service's user name, but namePlayer takes it over only when it
// is next read, as in ProcessItem. A failed one offers the name panel if a name is already stored,
// and otherwise does nothing.
void TouchControl::OnConnectionResponse(bool authenticate) {
  const Profile current = Profile::current(world());
  if (authenticate) {
    GameServices* services = world().service<GameServices>();
    if (services) current.setString(keys::username, services->userName());
  } else if (!current.userName().empty()) {
    namePlayer = current.userName();
    widgets::show(NameInputPanel, true);
  }
}

// Shares tocyoo with addCoinyoo2. At exactly 40 the stored newScore is set to zero; further calls
// just keep counting.
void TouchControl::addCoinyoo() {
  ++tocyoo;
  if (tocyoo == 40) profile().setUserInt(suffix::newScore, 0);
}

// Pays out after a fixed sequence: 20 calls of addCoinyoo, then 10 of this one, bring tocyoo to 30
// and add 10000 coins. If addCoinyoo has already carried it to 30 or beyond, the exact match is
// missed and nothing is paid.
void TouchControl::addCoinyoo2() {
  if (tocyoo < 20) return;
  ++tocyoo;
  if (tocyoo != 30) return;
  // Back to zero, so another payment needs the whole sequence again.
  tocyoo = 0;
  const int coins = profile().addUserInt(suffix::coinAmount, 10000);
  playOneShot(die, 1.0f);
  widgets::setText(cointext, std::to_string(coins));
  widgets::setText(cointextShop, std::to_string(coins));
}

}  // namespace tb
