// MainMenuScript: creation, the frame, the record step and the guest transfer.
#include "profile/main_menu_script.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/cloud_variables.h"
#include "profile/play_games_script.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "profile/save_record.h"
#include "rewards/bonus_time.h"
#include "run/widgets.h"
#include "shop/equipment_catalogue.h"
#include "shop/item_propertise.h"
#include "shop/player_equipment.h"

namespace tb {

namespace {

std::string recordKey(int metres) { return std::string(suffix::recordsPrefix) + std::to_string(metres); }

}  // namespace

void MainMenuScript::reflect(Reflector<MainMenuScript>& r) {
  r.field("playerName", &MainMenuScript::playerName)
      .field("mStatusText", &MainMenuScript::mStatusText)
      .field("indexMat", &MainMenuScript::indexMat)
      .field("waitAdToExitGame", &MainMenuScript::waitAdToExitGame)
      .field("lastxyz", &MainMenuScript::lastxyz)
      .field("frequency", &MainMenuScript::frequency)
      .field("giveFirstReward", &MainMenuScript::giveFirstReward)
      .field("LastMaterial", &MainMenuScript::LastMaterial)
      .field("LastHat", &MainMenuScript::LastHat)
      .field("LastCloth", &MainMenuScript::LastCloth)
      .field("waitingAnim", &MainMenuScript::waitingAnim)
      .field("loginTimeout", &MainMenuScript::loginTimeout)
      .reference("HighScore", &MainMenuScript::HighScore)
      .reference("NameText", &MainMenuScript::NameText)
      .reference("settingPanel", &MainMenuScript::settingPanel)
      .reference("textButtonLogin", &MainMenuScript::textButtonLogin)
      .reference("panelSyncCloud", &MainMenuScript::panelSyncCloud)
      .reference("signInfo", &MainMenuScript::signInfo)
      .reference("data", &MainMenuScript::data)
      .reference("WelcomeBonus", &MainMenuScript::WelcomeBonus)
      .reference("version", &MainMenuScript::version)
      .reference("personalIcon", &MainMenuScript::personalIcon)
      .reference("AchievementIcon", &MainMenuScript::AchievementIcon)
      .reference("LeaderboardIcon", &MainMenuScript::LeaderboardIcon)
      .reference("PersonalRecord", &MainMenuScript::PersonalRecord)
      .reference("PanelLoading", &MainMenuScript::PanelLoading)
      .reference("WaitingLoginUI", &MainMenuScript::WaitingLoginUI)
      .reference("bearObject", &MainMenuScript::bearObject)
      .op("PlayGame", &MainMenuScript::playHere)
      .op("mulaiSignIN", &MainMenuScript::mulaiSignIN)
      .op("SignIN", &MainMenuScript::SignIN)
      .op("SignOut", &MainMenuScript::SignOut)
      .op("ExitGame", &MainMenuScript::exitHere)
      .op("selectLocalSave", &MainMenuScript::selectLocalSave)
      .op("selectCloudSave", &MainMenuScript::selectCloudSave)
      .op("ShowSettingPanel", &MainMenuScript::ShowSettingPanel)
      .op("ShowHidePersonalRecord", &MainMenuScript::ShowHidePersonalRecord)
      .op("hideWelcomeBonus", &MainMenuScript::hideWelcomeBonus)
      .op("ShowLeaderboards", &MainMenuScript::ShowLeaderboards)
      .op("ShowAchievements", &MainMenuScript::ShowAchievements)
      .op("ShowLead", &MainMenuScript::ShowLead)
      .op("ChangeSkin", &MainMenuScript::ChangeSkin)
      .op("ChangeSkinDirect", &MainMenuScript::ChangeSkinDirect)
      .op("LoginButton", &MainMenuScript::LoginButton);
}

PlayGamesScript* MainMenuScript::glue() const { return PlayGamesScript::Instance(&world()); }
Profile MainMenuScript::profile() const { return Profile::current(world()); }

void MainMenuScript::start() {
  const Profile p = profile();
  playerName = p.userName();
  ChangeSkinDirect(p.userInt(suffix::bearMaterial));
  grantFirstStart();
  widgets::show(WelcomeBonus, false);
  widgets::setText(version, "v" + world().appVersion);
  setServiceButtons(false);
}

// The coins and chest time are granted once for the whole store, since firstTimeBonus is not a
// per-user key. The settings are checked one by one under the current user's key, so a new name
// gets its defaults and a setting already stored as 0 stays 0.
void MainMenuScript::grantFirstStart() {
  const Profile p = profile();
  if (!p.hasKey(keys::firstTimeBonus)) {
    p.setFloat(keys::firstTimeBonus, 1.0f);
    p.setFloat(keys::bonusTime, kFirstChestSeconds);
    p.setUserInt(suffix::coinAmount, 1000);
    // The chest read its time when it was made, before this grant: a new player's first chest
    // would otherwise open at once instead of after its 300 s.
    if (BonusTime* chest = BonusChest.get()) chest->time = kFirstChestSeconds;
  }
  for (std::string_view setting : {suffix::vibrationSetting, suffix::soundCoinSetting, suffix::soundStepSetting})
    if (!p.hasKey(p.key(setting))) p.setUserInt(setting, 1);
}

void MainMenuScript::update() {
  const float dt = time().deltaTime;
  waitForSignIn(dt);

  frequencyCountdown -= dt;
  // The countdown starts at 0, so the first frame already runs the step. It is reset rather than
  // carried over, so a period lasts at least `frequency` seconds.
  if (frequencyCountdown <= 0.0f) {
    frequencyCountdown = frequency;
    playerName = profile().userName();
    if (!playerName.empty()) {
      const std::string& record = CloudVariables::Highscore;
      if (record != lastxyz) {
        lastxyz = "asd";  // never a record: the step runs every period
        recordStep(record);
      }
    }
  }

  // Zero means no exit is pending. A value of 2 quits about 1.5 s later, when the rest reaches 0.5
  // or less; clearing it first keeps quit() from being called again on the next frame.
  if (waitAdToExitGame > 0.0f) {
    waitAdToExitGame -= dt;
    if (waitAdToExitGame <= 0.5f) {
      waitAdToExitGame = 0.0f;
      world().quit();
    }
  }

  if (Animator* a = bear.get(); a && !a->isInState("JumpSmall")) a->setBool("Sit", true);
}

// Runs every frame and acts on the waitLogin flag in the profile, not on a member, so code that
// clears the flag, such as recordStep(), ends the wait on the next frame.
void MainMenuScript::waitForSignIn(float dt) {
  const Profile p = profile();
  GameObject* holder = WaitingLoginUI ? WaitingLoginUI->parent() : nullptr;
  GameObject* icon = holder && holder->parent() ? holder->parent()->find("Imagex") : nullptr;
  if (p.getInt(keys::waitLogin) != 1) {
    widgets::show(WaitingLoginUI, false);
    widgets::show(icon, true);
    return;
  }
  widgets::show(WaitingLoginUI, true);
  waitingAnim += dt;
  if (waitingAnim >= 1.0f) waitingAnim = 0.0f;
  if (GameObject* wait = WaitingLoginUI.get())
    if (GameObject* fill = wait->find("Fill"))
      if (auto* image = fill->getComponent<Image>()) image->setFillAmount(waitingAnim);
  // The icon two levels up is hidden while waiting (and shown again after).
  widgets::show(icon, false);
  // After more than 5 s of waiting the glue is checked: being signed in ends the wait, otherwise
  // loadPlayGame() is called again. Without a glue the timer just starts over.
  loginTimeout += dt;
  if (loginTimeout <= kLoginRetry) return;
  loginTimeout = 0.0f;
  PlayGamesScript* g = glue();
  if (g && g->isOnGoogle) {
    p.setInt(keys::waitLogin, 0);
    widgets::show(WaitingLoginUI, false);
    showSignInHint(true);
    setServiceButtons(false);
  } else if (g) {
    g->loadPlayGame();
  }
}

void MainMenuScript::showSignInHint(bool show) {
  widgets::show(signInfo, show);
  if (show) widgets::setText(signInfo, kSignInHint);
}

void MainMenuScript::setServiceButtons(bool interactable) {
  for (const Ref<Button>* b : {&personalIcon, &AchievementIcon, &LeaderboardIcon})
    if (Button* button = b->get()) button->interactable = interactable;
}

// Brings the menu and profile into line with one record, stopping early for "0" or a record that
// does not parse. The cloud branch can write the record into the profile; the local branch leaves
// the progress alone and shows the profile's own score. With the default frequency it runs about
// once a second, so everything here must bear repeating.
void MainMenuScript::recordStep(const std::string& record) {
  if (record == "0") {
    widgets::setText(data, "NoDAta");
    // No record yet (a guest who never signed in): still say what signing in is for.
    PlayGamesScript* g = glue();
    if (!g || !g->isOnGoogle) showSignInHint(true);
    return;
  }
  std::string why;
  const auto r = save_record::parse(record, why);
  if (!r) {
    // Applied nowhere; said once per record, not every second.
    if (record != lastMalformed_) log("Save record not applied: " + why);
    lastMalformed_ = record;
    return;
  }
  PlayGamesScript* g = glue();
  const Profile p = profile();
  std::string text = "Date: " + WallClock::format(r->date) + "\nUsername: " + r->userName +
                     "\nScore: " + std::to_string(r->multiScore) + "\nSkin: " + std::to_string(r->skin) +
                     "\nCoin: " + std::to_string(r->coins);

  widgets::setText(textButtonLogin, g && g->isOnGoogle ? "LOGOUT" : "LOGIN");
  if (g && g->isOnGoogle) {
    widgets::show(signInfo, false);
    widgets::setText(signInfo, "Logged in, cloud data restored");
    setServiceButtons(true);
    p.setInt(keys::waitLogin, 0);
    // Written only when it changes, so a signed-in player does not cause a flush on every step.
    if (p.getInt(keys::playGameLogged) == 0) {
      p.setInt(keys::playGameLogged, 1);
      p.flush();
    }
  } else {
    showSignInHint(true);
    setServiceButtons(false);
  }

  if (g && g->useCloud) {
    p.setInt(keys::waitLogin, 0);
    text += "\nUse cloud save";
    // The offer comes before the panel check: if it opens the panel now, this same step already
    // skips the restore. The other order would overwrite the local copy before the player could
    // choose.
    offerChoiceOnce();
    // While the player chooses between the copies, neither is written over the other.
    if (!widgets::isOpen(panelSyncCloud)) restoreFromCloud(*r);
    startRoutine(hideLoadingAfter(2.0f));
    widgets::setText(HighScore, std::to_string(r->multiScore) + " m");
    if (p.getInt(keys::playGameLogged) == 0) {
      p.setInt(keys::playGameLogged, 1);
      p.flush();
    }
  } else {
    // Only a player who is not signed in stops signing in at start: a new account's empty
    // cloud save keeps the local record in force, and its player stays signed in next time.
    if (!(g && g->isOnGoogle) && p.getInt(keys::playGameLogged) == 1) {
      p.setInt(keys::playGameLogged, 0);
      p.flush();
    }
    text += "\nUse local save";
    widgets::setText(HighScore, std::to_string(p.userInt(suffix::multiScore)) + " m");
    if (g) g->useCloud = false;
    startRoutine(hideLoadingAfter(4.0f));
  }

  if (g) {
    text += "\nUser Google " + g->user + " useCloud: " + (g->useCloud ? "True" : "False");
    text += "\nGoogle Score " + std::to_string(g->cloudScore);
    text += "\nRaw Cloud :" + g->rawData + ":";
    text += std::string("\n1st Cloud : ") + (g->isFirstLoadCloud ? "True" : "False");
  }
  widgets::setText(data, text);

  // On a transfer step the worn items wait for the next step, which reads playerName from the
  // profile again.
  if (transferGuest()) return;
  followWornItems();
}

void MainMenuScript::restoreFromCloud(const save_record::Fields& r) {
  const Profile p = profile();
  PlayGamesScript* g = glue();
  // The higher score wins: a record with 1200 and a cloudScore of 1500 restore 1500. Without a
  // glue the record's score stands, but never below 0.
  save_record::restoreFixed(p, r, std::max(r.multiScore, g ? g->cloudScore : 0));
  p.flush();
  // Catalogue items by name; skins arrive as "skin_" + name and so land on "_skin_" + name.
  save_record::restoreEntries(p, r);
}

// Returns true on the one step that handles the first cloud load, even when there is no guest to
// move, and false otherwise. giveFirstReward is set before anything else, so this object tries
// once.
bool MainMenuScript::transferGuest() {
  PlayGamesScript* g = glue();
  if (!g || !g->isFirstLoadCloud || giveFirstReward) return false;
  giveFirstReward = true;
  playerName = g->user;
  const Profile p = profile();
  if (!p.hasKey(keys::tempUsername)) return true;
  const std::string oldName = p.getString(keys::tempUsername);
  // The guest's name is forgotten before the copy, so a later session finds no key and does not
  // copy the old progress over the account again.
  p.deleteKey(keys::tempUsername);
  p.flush();
  widgets::show(WelcomeBonus, true);

  // Both profiles share one store and differ in the name their keys are built from. A value the
  // guest never had is skipped, so it cannot replace the account's with a default.
  const Profile from(p.store(), oldName), to(p.store(), playerName);
  for (std::string_view s : {suffix::coinAmount, suffix::multiScore, suffix::plester, suffix::vitamin, suffix::jamu})
    if (from.hasKey(from.key(s))) to.setUserInt(s, from.userInt(s));
  for (int metres : save_record::kRecordMetres) {
    const std::string s = recordKey(metres);
    if (from.hasKey(from.key(s))) to.setUserFloat(s, from.userFloat(s));
  }
  for (const itemPropertise* item : catalogue::items(world())) {
    const std::string s = std::string(suffix::itemPrefix) + item->gameObject().name();
    // Only owned items are carried over; copying the others would take away what the account
    // already owns.
    if (from.userInt(s) == 1) to.setUserInt(s, 1);
  }
  // As in grantFirstStart(), the chest in the scene and the stored time are both set, since the
  // chest has already read its time.
  if (BonusTime* chest = BonusChest.get()) {
    chest->time = 1.0f;
    chest->welcomBonus = true;
  }
  p.setFloat(keys::bonusTime, 1.0f);
  p.flush();
  // Saved last, so that the copied values are in the profile by then.
  g->SaveDataAll();
  return true;
}

// Compares the profile with what was last applied, so skins and items are changed only when the
// stored value differs. LastMaterial starts at -1, which makes the first call apply any index from
// 0 up.
void MainMenuScript::followWornItems() {
  const Profile p = profile();
  widgets::setText(NameText, playerName);
  const int skin = p.userInt(suffix::bearMaterial);
  if (skin != LastMaterial) {
    ChangeSkinDirect(skin);
    LastMaterial = skin;
  }
  GameObject* bearRoot = bearObject.get();
  auto* equipment = bearRoot ? bearRoot->getComponent<PlayerEquipment>() : nullptr;
  const std::string hat = p.userString(suffix::hatUse);
  if (hat != LastHat) {
    if (equipment) equipment->UseHat(hat, *bearRoot);
    LastHat = hat;
  }
  const std::string bag = p.userString(suffix::bagUse);
  if (bag != LastCloth) {
    if (equipment) equipment->UseBag(bag, *bearRoot);
    LastCloth = bag;
  }
}

// choiceOffered_ is set only when the panel is shown, so a step that finds no glue or an empty
// localBeforeCloud leaves the offer open for a later one.
void MainMenuScript::offerChoiceOnce() {
  PlayGamesScript* g = glue();
  if (choiceOffered_ || !g || g->localBeforeCloud.empty()) return;
  choiceOffered_ = true;
  widgets::show(panelSyncCloud, true);
}

// Every step that gets past parsing starts one of these, with 2 s for the cloud save and 4 s for
// the local one. Code that opens PanelLoading later must expect a pending routine to close it.
Routine MainMenuScript::hideLoadingAfter(float seconds) {
  co_await waitRealSeconds(seconds);
  widgets::show(PanelLoading, false);
}

}  // namespace tb
