#pragma once
// In-memory game services for the headless runner and tests: no network, switched signed in or
// out by hand, and every achievement and leaderboard report recorded by identifier so a check
// can count them. Callbacks are delivered through the main-thread queue, as the real client's.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/services/game_services.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class RecordingGameServices : public GameServices {
 public:
  enum class ReportKind { Progress, Increment, Score };
  struct Report {
    ReportKind kind;
    std::string id;
    double value;
    bool signedIn;  // whether the player was signed in when it was sent
  };

  explicit RecordingGameServices(MainThreadQueue& queue);

  // Test and scenario controls.
  void setSignedIn(bool signedIn);
  void setPlayer(std::string id, std::string name);
  // A write from another device that raced ours: the next open of `name` reports a conflict.
  void injectConflict(const std::string& name, const Bytes& data);
  // Another player's best score, for rank and profile tests.
  void addRemoteScore(const std::string& leaderboardId, const std::string& playerId, const std::string& name,
                      std::int64_t value);
  int reports(const std::string& id) const;
  const std::vector<Report>& reportLog() const { return reports_; }
  int screensShown(GameServicesScreen screen) const;
  std::optional<Bytes> storedData(const std::string& savedGameName) const;

  void authenticate(AuthenticateCallback callback) override;
  bool isAuthenticated() const override { return signedIn_; }
  std::string userName() const override { return signedIn_ ? name_ : std::string(); }
  std::string userId() const override { return signedIn_ ? id_ : std::string(); }
  void registerAccount(const std::string& name, const std::string& password, AccountCallback callback) override;
  void signIn(const std::string& name, const std::string& password, AccountCallback callback) override;
  void signOut() override;

  void openSavedGame(const std::string& name, SavedGameConflictCallback onConflict,
                     SavedGameOpenedCallback onOpened) override;
  void readSavedGame(const SavedGame& game, SavedGameReadCallback callback) override;
  void commitSavedGame(const SavedGame& game, const Bytes& data, SavedGameWrittenCallback callback) override;

  void loadScores(const std::string& leaderboardId, const LeaderboardQuery& query, ScoresCallback callback) override;
  void loadUsers(const std::vector<std::string>& ids, UsersCallback callback) override;
  void reportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) override;

  void reportProgress(const std::string& achievementId, double progress, ReportCallback callback) override;
  void incrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) override;
  void loadAchievements(AchievementsCallback callback) override;

  void setScreenHandler(ScreenHandler handler) override { screenHandler_ = std::move(handler); }
  void showAchievementsUI() override;
  void showLeaderboardsUI() override;

 private:
  struct Version {
    std::int64_t version = 0;
    Bytes data;
    std::int64_t modifiedMs = 0;
  };
  struct Slot {
    Version stored;
    std::optional<Version> unmerged;
    std::int64_t lastVersion = 0;
  };
  struct Progress {
    double progress = 0;  // highest progress reported
    int steps = 0;        // increments summed
  };

  void post(MainThreadQueue::Task task) { poster_.post(std::move(task)); }
  SavedGame current(const std::string& name) const;
  void resolve(const std::string& name, const SavedGame& chosen, SavedGameOpenedCallback onOpened);
  void record(ReportKind kind, const std::string& id, double value, ReportCallback callback);
  void showScreen(GameServicesScreen screen);
  std::int64_t nextVersion(Slot& slot) { return ++slot.lastVersion; }
  std::int64_t tick() { return ++clockMs_; }

  GuardedPoster poster_;
  bool signedIn_ = false;
  std::string id_ = "local-player";
  std::string name_ = "Player";
  std::map<std::string, Slot> saves_;
  std::map<std::string, std::map<std::string, std::int64_t>> scores_;  // board -> player -> best
  std::map<std::string, std::string> names_;                           // player id -> name
  std::map<std::string, Progress> achievements_;
  std::vector<Report> reports_;
  std::map<GameServicesScreen, int> screens_;
  ScreenHandler screenHandler_;
  std::int64_t clockMs_ = 0;  // a logical clock: enough to order versions
};

}  // namespace tb
