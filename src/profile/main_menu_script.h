#pragma once
// MainMenuScript: the main menu. It waits for a sign-in the player asked for (retrying every
// 5 s), keeps the profile in step with the save record in force (once a second), carries a
// guest's progress over to a new signed-in account, grants the first-start coins and settings,
// and serves the menu's buttons: play, sign in and out, exit, skins, the settings and records
// panels, the leaderboard and achievements, and the local/cloud choice.
//
//   main_menu_script.cpp          creation, the frame, the record step and the guest transfer
//   main_menu_script_buttons.cpp  the buttons, sign-out, the local/cloud choice and the skins
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace tb {

class Animator;
class BonusTime;
class Button;
class MeshRenderer;
class PlayGamesScript;
class Profile;
namespace save_record {
struct Fields;
}

class MainMenuScript : public Behaviour<MainMenuScript> {
 public:
  static constexpr std::string_view kTypeName = "MainMenuScript";
  static void reflect(Reflector<MainMenuScript>& r);

  static constexpr const char* kSignInHint =
      "Sign in Google play games to unlock achievements, post scores, daily reward and save your progress to the "
      "cloud!";
  static constexpr float kLoginRetry = 5.0f;
  static constexpr float kFirstChestSeconds = 300.0f;

  Ref<GameObject> HighScore;  // texts
  Ref<GameObject> NameText;
  std::string playerName;
  std::string mStatusText;
  Ref<GameObject> settingPanel;
  Ref<GameObject> textButtonLogin;
  std::vector<Material> material;      // the skins, in skin-list order
  std::vector<std::string> skinNames;  // the same skins' names, to tell which the player owns
  Ref<GameObject> panelSyncCloud;
  int indexMat = 0;
  Ref<MeshRenderer> skinMesh;
  Ref<GameObject> signInfo;
  Ref<GameObject> data;
  Ref<GameObject> WelcomeBonus;
  Ref<GameObject> version;
  Ref<Button> personalIcon, AchievementIcon, LeaderboardIcon;
  float waitAdToExitGame = 0.0f;
  Ref<GameObject> PersonalRecord;
  Ref<GameObject> PanelLoading;
  Ref<BonusTime> BonusChest;
  std::string lastxyz;
  float frequency = 1.0f;
  float frequencyCountdown = 0.0f;
  bool giveFirstReward = false;
  int LastMaterial = -1;
  std::string LastHat, LastCloth;
  Ref<GameObject> WaitingLoginUI;
  float waitingAnim = 0.0f;
  float loginTimeout = 0.0f;
  Ref<Animator> bear;  // the menu bear's animator
  Ref<GameObject> bearObject;

  void start() override;
  void update() override;

  void PlayGame(GameObject& sender);
  void mulaiSignIN();
  void SignIN();
  void SignOut();
  void ExitGame(GameObject& sender);
  void selectLocalSave();
  void selectCloudSave();
  void ShowSettingPanel();
  void ShowHidePersonalRecord();
  void hideWelcomeBonus();
  void ShowLeaderboards();
  void ShowAchievements();
  void ShowLead();
  void ChangeSkin(int step);
  void ChangeSkinDirect(int index);
  // The sign-in/out button: signs out while it reads "LOGOUT", else starts signing in.
  void LoginButton();

 private:
  PlayGamesScript* glue() const;
  Profile profile() const;
  void grantFirstStart();
  void waitForSignIn(float dt);
  void showSignInHint(bool show);
  void setServiceButtons(bool interactable);
  void recordStep(const std::string& record);
  void restoreFromCloud(const save_record::Fields& r);
  bool transferGuest();
  void followWornItems();
  void offerChoiceOnce();
  Routine applySkinLater(int index);
  bool ownsSkin(int index) const;
  Routine fall(Ref<GameObject> button);
  Routine leaderboardNextFrame();
  Routine hideLoadingAfter(float seconds);

  std::string lastMalformed_;  // the last record refused, so its log line is written once
  bool choiceOffered_ = false;
  bool useCloud_ = false;
  // For scenario calls, on the menu's own buttons.
  void playHere() { PlayGame(gameObject()); }
  void exitHere() { ExitGame(gameObject()); }
};

}  // namespace tb
