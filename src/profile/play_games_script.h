#pragma once
// PlayGamesScript: the game's one link to the game services. It signs the player in, keeps the
// save record locally and in the cloud saved game "tottleSave", chooses between the two copies,
// reads the player's leaderboard score and rank, and offers the achievement and leaderboard
// calls. One instance lives from the start scene on; a second one removes itself. While it
// lives it is the world's CloudSave.
//
// Opens of the saved game may overlap (a purchase uploads while the first read is still open).
// Each open carries what it was started for, so its answer always goes on to the read or the
// write it was opened for; `isSaving` only shows what the latest open was for.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/cloud_save.h"
#include "platform/services/game_services.h"

namespace tb {

class Profile;

class PlayGamesScript : public Behaviour<PlayGamesScript>, public CloudSave {
 public:
  static constexpr std::string_view kTypeName = "PlayGamesScript";
  static void reflect(Reflector<PlayGamesScript>& r);
  static constexpr const char* SAVE_NAME = "tottleSave";

  // The single instance; when none is set, the first one in the loaded scenes of `world`.
  static PlayGamesScript* Instance(const World* world = nullptr);

  bool isSaving = false;
  bool isCloudDataLoaded = false;
  bool isDataLoaded = false;
  bool isOnGoogle = false;
  bool isFirstLoadCloud = false;
  std::string user;
  std::string rawData;
  int cloudScore = 0;
  Ref<GameObject> PanelLoading;
  std::vector<std::string> material;  // the skin names, in skin-list order
  bool useCloud = false;
  // The local record of the same player that the first cloud read replaced, when the two held
  // different progress: the main menu then lets the player choose which copy to keep.
  std::string localBeforeCloud;

  void awake() override;
  void onDestroy() override;

  void loadPlayGame();
  void ShowLoading(bool show);
  void LoadLocal();
  void SignIn();
  void LoadData();
  std::string GameDataToString() const;
  void StringToGameData(const std::string& cloudData, const std::string& localData);
  void SaveDataAll() override;
  void SaveData();
  void SaveLocal();
  // The leaderboard could be read: signed in and online (isOnGoogle).
  bool isSignedIn() const override;

  void ResolveConflict(const SavedGameResolver& resolver, const SavedGame& original, const Bytes& originalData,
                       const SavedGame& unmerged, const Bytes& unmergedData);
  void OnSavedGameOpened(bool forSaving, ServiceStatus status, const SavedGame& game);
  void LoadGame(const SavedGame& game);
  void SaveGame(const SavedGame& game);
  void OnSavedGameDataRead(ServiceStatus status, const Bytes& data);
  void OnSavedGameDataWritten(ServiceStatus status, const SavedGame& game);
  static const UserProfile* FindUser(const std::vector<UserProfile>& users, const std::string& userid);

  static void UnlockAchievement(const std::string& id);
  static void IncrementAchievement(const std::string& id, int steps);
  static void AddScoreToLeaderboard(const std::string& leaderboardId, int score);
  static void ShowAchievementsUI();
  static void ShowLeaderboardsUI();

 private:
  GameServices* services() const;
  bool authenticated() const;
  Profile profile() const;
  std::string now() const;
  void makeGuestName();
  void openSavedGame(bool forSaving);
  void readLeaderboard();
  void scoresArrived(const LeaderboardPage& page, const std::vector<UserProfile>& users);
  Routine hideLoadingLater();

  bool primary_ = false;  // this is the instance, not a copy about to remove itself
};

}  // namespace tb
