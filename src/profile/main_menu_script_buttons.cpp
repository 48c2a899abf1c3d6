// MainMenuScript: the buttons, sign-out, the local/cloud choice and the skins.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "profile/cloud_variables.h"
#include "profile/main_menu_script.h"
#include "profile/play_button_fall.h"
#include "profile/play_games_script.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "profile/save_record.h"
#include "run/widgets.h"

namespace tb {

namespace {

// How the pressed play button drops off the screen before the next scene loads.
constexpr float kFallGravity = 2400.0f;  // canvas units per second squared
// The fall lasts this long: at 2400 units per second squared the button drops about 2400 / 2 * 1 *
// 1 = 1200 canvas units before the scene changes.
constexpr float kPlayDelay = 1.0f;
// Skins change when the bear lands from its little jump.
constexpr float kSkinDelay = 0.6f;
// "Closing App.." shows for 1.5 s; the exit countdown quits at 0.5.
constexpr float kExitCountdown = 2.0f;
// Sign-out quits 2.5 s later.
constexpr float kSignOutCountdown = 3.0f;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char outside ASCII can have.
std::string lowerCased(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

void MainMenuScript::PlayGame(GameObject& sender) { startRoutine(fall(sender.ref())); }

// The next scene is the one after the active scene in build order, so scene 2 leads to scene 3;
// reordering the build list changes where the button goes.
Routine MainMenuScript::fall(Ref<GameObject> button) {
  return fallThenLoad(world(), std::move(button), kPlayDelay, kFallGravity, world().activeScene().buildIndex + 1);
}

void MainMenuScript::mulaiSignIN() {
  const Profile p = profile();
  // A guest name that is already kept is not replaced, so repeated presses cannot swap it for a
  // later user name.
  if (!p.hasKey(keys::tempUsername)) p.setString(keys::tempUsername, p.getString(keys::username));
  // Both flags are set before loadPlayGame because LoadLocal, which it runs, clears playGameLogged
  // again; set afterwards, the request would stay at 1.
  p.setInt(keys::playGameLogged, 1);
  p.setInt(keys::waitLogin, 1);
  p.flush();
  loginTimeout = 0.0f;
  if (PlayGamesScript* g = glue()) g->loadPlayGame();
}

void MainMenuScript::SignIN() {
  if (PlayGamesScript* g = glue()) g->loadPlayGame();
}

void MainMenuScript::SignOut() {
  // The button's label is the signed-in state here: any text other than "logout", in whatever
  // case, goes back to the start scene and changes nothing in the profile.
  if (lowerCased(widgets::textOf(textButtonLogin)) != "logout") {
    world().loadScene(0);  // the start scene signs in again
    return;
  }
  PlayGamesScript* g = glue();
  // Saving comes first, while the session is open and the player's values are intact; the lines
  // below reset them.
  if (g) g->SaveDataAll();
  if (auto* services = world().service<GameServices>()) services->signOut();
  const Profile p = profile();
  p.setInt(keys::playGameLogged, 0);
  p.setInt(keys::isFirstTime, 1);
  p.setString(keys::tottleSave, save_record::defaultRecord(world().clock().now()));
  p.setString(keys::username, "");
  // The stored user name is already empty, so a profile built from it would write keys such as
  // "_hatUse"; taking playerName keeps the writes on the player who is leaving.
  const Profile leaving(p.store(), playerName);
  for (std::string_view worn : {suffix::shoesUse, suffix::hatUse, suffix::bagUse}) leaving.setUserString(worn, "");
  for (int metres : save_record::kRecordMetres)
    leaving.setUserFloat(std::string(suffix::recordsPrefix) + std::to_string(metres), 0.0f);
  mStatusText = "Signing out.";
  // Commits the reset before the countdown ends and the game quits.
  p.flush();
  waitAdToExitGame = kSignOutCountdown;
}

void MainMenuScript::ExitGame(GameObject& sender) {
  sender.setActive(false);
  widgets::setText(sender.find("Text"), "Closing App..");
  if (PlayGamesScript* g = glue()) g->SaveDataAll();
  // SignOut runs on the same countdown, so whichever is pressed last sets the time that is left.
  waitAdToExitGame = kExitCountdown;
}

// Keeps the progress on this device: the choice is stamped with the current time and everything is
// saved again from the local values.
void MainMenuScript::selectLocalSave() {
  log("SELECT LOCAL");
  profile().setUserString(suffix::datesave, WallClock::format(world().clock().now()));
  if (PlayGamesScript* g = glue()) g->SaveDataAll();
  widgets::show(panelSyncCloud, false);
}

void MainMenuScript::selectCloudSave() {
  log("SELECT CLOUD");
  const Profile p = profile();
  std::string why;
  // Despite its name, Highscore holds the text of a whole save record. When parsing fails, r is
  // empty, why gets the reason, and the per-user values stay as they were.
  const auto r = save_record::parse(CloudVariables::Highscore, why);
  p.setUserString(suffix::datesave, WallClock::format(world().clock().now()));
  if (r)
    save_record::restoreFixed(p, *r, r->multiScore);
  else
    log("Save record not applied: " + why);
  // Must follow the restore, or the values from before the choice would be saved.
  if (PlayGamesScript* g = glue()) g->SaveDataAll();
  widgets::show(panelSyncCloud, false);
}

void MainMenuScript::ShowSettingPanel() { widgets::show(settingPanel, !widgets::isOpen(settingPanel)); }
void MainMenuScript::ShowHidePersonalRecord() {
  // The rows are filled in only on opening, so the times are read afresh each time and closing
  // costs no reads.
  const bool open = !widgets::isOpen(PersonalRecord);
  widgets::show(PersonalRecord, open);
  GameObject* panel = PersonalRecord.get();
  if (!open || !panel) return;
  // Each row "R<metres>" shows the best time to that distance, or a dash before it is reached.
  const Profile p = profile();
  for (int metres : save_record::kRecordMetres) {
    const float seconds = p.userFloat(std::string(suffix::recordsPrefix) + std::to_string(metres));
    // Whole kilometres from 1000 up: 42000 gives "42 km", while 100 gives "100 m".
    const std::string distance = metres >= 1000 ? std::to_string(metres / 1000) + " km" : std::to_string(metres) + " m";
    char time[32] = "--";
    // 0 means no record yet and keeps the dash. The seconds are padded to two digits before the
    // point: 125.34 s gives "2:05.3".
    if (seconds > 0.0f)
      std::snprintf(time, sizeof time, "%d:%04.1f", static_cast<int>(seconds) / 60, std::fmod(seconds, 60.0f));
    widgets::setText(panel->find("R" + std::to_string(metres)), distance + "   " + time);
  }
}

// Uses the same label test as SignOut, so from here SignOut takes its sign-out branch.
void MainMenuScript::LoginButton() {
  if (lowerCased(widgets::textOf(textButtonLogin)) == "logout")
    SignOut();
  else
    mulaiSignIN();
}
void MainMenuScript::hideWelcomeBonus() { widgets::show(WelcomeBonus, false); }

void MainMenuScript::ShowLeaderboards() {
  auto* services = world().service<GameServices>();
  if (services && services->isAuthenticated()) services->showLeaderboardsUI();
}

void MainMenuScript::ShowAchievements() {
  auto* services = world().service<GameServices>();
  if (services && services->isAuthenticated()) services->showAchievementsUI();
}

void MainMenuScript::ShowLead() { startRoutine(leaderboardNextFrame()); }

Routine MainMenuScript::leaderboardNextFrame() {
  co_await nextFrame();
  ShowLeaderboards();
}

// The arrows wear skins, so they pass over the ones the player has not bought ("Polar", the
// first, is everybody's); the customisation screen is where the others are shown and sold.
bool MainMenuScript::ownsSkin(int index) const {
  // The first skin needs no ownership key, which also gives the search in ChangeSkin an owned skin
  // to stop at.
  if (index == 0) return true;
  if (index < 0 || index >= static_cast<int>(skinNames.size())) return false;
  return profile().userInt(std::string(suffix::skinPrefix) + skinNames[static_cast<std::size_t>(index)]) == 1;
}

void MainMenuScript::ChangeSkin(int step) {
  const int count = static_cast<int>(material.size());
  if (count == 0 || step == 0) return;
  int next = indexMat;
  // At most one try for each material, so the search ends even if no owned skin is met; the total
  // move is then count * step, which wraps back to the start.
  for (int tried = 0; tried < count; ++tried) {
    // The second remainder keeps the index in range for negative steps: with 5 skins, 0 and step
    // -1 give -1, then 4.
    next = ((next + step) % count + count) % count;
    if (ownsSkin(next)) break;
  }
  // Changes at once, before the skin is seen, so a second press during the jump steps on from the
  // new index.
  indexMat = next;
  if (Animator* a = bear.get()) a->setTrigger("jump");
  startRoutine(applySkinLater(indexMat));
}

// Ownership is not asked here, so the caller decides which skin may be worn; the range is checked
// in applySkinLater.
void MainMenuScript::ChangeSkinDirect(int index) {
  indexMat = index;
  if (Animator* a = bear.get()) a->setTrigger("jump");
  startRoutine(applySkinLater(indexMat));
}

Routine MainMenuScript::applySkinLater(int index) {
  co_await waitSeconds(kSkinDelay);
  // An index without a material is neither worn nor stored.
  if (index < 0 || index >= static_cast<int>(material.size())) co_return;
  if (MeshRenderer* body = skinMesh.get()) body->material = material[static_cast<std::size_t>(index)];
  profile().setUserInt(suffix::bearMaterial, index);
}

}  // namespace tb
