#pragma once
// In-memory game services for the headless runner and tests: no network, switched signed in or
// out by hand, and every achievement and leaderboard report recorded by identifier so a check
// can count them. Callbacks are delivered through the main-thread queue, as the real client's.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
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
  // The player closes the sign-in screen: authenticate() answers false, as declined.
  void setDeclinesSignIn(bool declines) { declines_ = declines; }
  // What another device left in the saved game (a new stored version; empty bytes too).
  void setStoredData(const std::string& name, const Bytes& data);
  // Opens of saved games fail with a network error while set.
  void setOpenFails(bool fails) { openFails_ = fails; }
  // Leaderboard reads fail with a network error while set.
  void setScoresFail(bool fails) { scoresFail_ = fails; }
  // A leaderboard entry as the service shows it: that player's formatted value and rank.
  void setEntry(const std::string& leaderboardId, const std::string& name, std::int64_t value, int rank);
  // The verified run served as the one above the player (every board), while signed in.
  void setRunAbove(RivalRun run) { runAbove_ = std::move(run); }
  // Commits that reached the stored version of `name`.
  int commits(const std::string& name) const;
  // Steps of every increment reported for `id`, summed.
  int incrementSteps(const std::string& id) const;
  // A write from another device that raced ours: the next open of `name` reports a conflict.
  void injectConflict(const std::string& name, const Bytes& data);
  // Another player's best score, for rank and profile tests.
  void addRemoteScore(const std::string& leaderboardId, const std::string& playerId, const std::string& name,
                      std::int64_t value);
  // The player's score on that board is one a replayed run reached.
  void markVerified(const std::string& leaderboardId, const std::string& playerId);
  int reports(const std::string& id) const;
  const std::vector<Report>& reportLog() const { return reports_; }
  int screensShown(GameServicesScreen screen) const;
  std::optional<Bytes> storedData(const std::string& savedGameName) const;

  void authenticate(AuthenticateCallback callback) override;
  bool isAuthenticated() const override { return signedIn_; }
  bool signInDeclined() const override { return declined_; }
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
  void loadRunAbove(const std::string& leaderboardId, RivalRunCallback callback) override;
  void loadUsers(const std::vector<std::string>& ids, UsersCallback callback) override;
  void reportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) override;
  // Recorded as a score report; the run is kept for the checks.
  void reportRun(std::int64_t score, const std::string& leaderboardId, Bytes run, ReportCallback callback) override {
    lastRun_ = std::move(run);
    reportScore(score, leaderboardId, std::move(callback));
  }
  const Bytes& lastReportedRun() const { return lastRun_; }

  void reportProgress(const std::string& achievementId, double progress, ReportCallback callback) override;
  void incrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) override;
  void loadAchievements(AchievementsCallback callback) override;

  void setScreenHandler(ScreenHandler handler) override { screenHandler_ = std::move(handler); }
  void showAchievementsUI() override;
  void showLeaderboardsUI() override;

 private:
  Bytes lastRun_;
  std::set<std::pair<std::string, std::string>> verified_;  // (board, player)
  struct Version {
    std::int64_t version = 0;
    Bytes data;
    std::int64_t modifiedMs = 0;
  };
  struct Slot {
    Version stored;
    std::optional<Version> unmerged;
    std::int64_t lastVersion = 0;
    int commits = 0;
  };
  struct Entry {
    std::string playerId;
    std::int64_t value;
    int rank;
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
  bool declines_ = false;
  bool declined_ = false;
  bool openFails_ = false;
  bool scoresFail_ = false;
  std::map<std::string, std::vector<Entry>> entries_;  // board -> entries set by hand
  std::optional<RivalRun> runAbove_;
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
