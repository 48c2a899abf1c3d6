#pragma once
// The game-services client as the game sees it: sign-in, cloud saved games, the leaderboard,
// player profiles and achievements. Every callback runs on the main thread, between frames,
// and every operation ends in its callback (a failure status at worst), never in silence.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tb {

enum class ServiceStatus {
  Success,
  NotAuthenticated,  // no session, or the server no longer accepts it
  NetworkError,      // unreachable, timed out, or an answer that could not be read
  Conflict,          // the saved game changed since it was opened; the write is kept as unmerged
  Refused,           // the request itself was refused (bad name, too large, out of range...)
  RateLimited,
  ServerError,
};

inline bool succeeded(ServiceStatus status) { return status == ServiceStatus::Success; }
const char* toString(ServiceStatus status);

using Bytes = std::vector<std::uint8_t>;

// An opened saved game: what a read or a commit refers to. Version 0 means nothing stored yet.
struct SavedGame {
  std::string name;
  std::int64_t version = 0;
  std::int64_t modifiedUnixMs = 0;
};

// Handed to the conflict callback: choose the version that wins, once. A resolver dropped
// without a choice ends the open with ServiceStatus::Conflict, so an open never hangs.
class SavedGameResolver {
 public:
  using Choose = std::function<void(const SavedGame& chosen)>;
  using Abandon = std::function<void()>;

  SavedGameResolver(Choose choose, Abandon abandon)
      : state_(std::make_shared<State>(std::move(choose), std::move(abandon))) {}

  void chooseMetadata(const SavedGame& chosen) const {
    if (state_->done) return;
    state_->done = true;
    if (state_->choose) state_->choose(chosen);
  }

 private:
  struct State {
    State(Choose c, Abandon a) : choose(std::move(c)), abandon(std::move(a)) {}
    ~State() {
      if (!done && abandon) abandon();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    Choose choose;
    Abandon abandon;
    bool done = false;
  };
  std::shared_ptr<State> state_;
};

using SavedGameConflictCallback =
    std::function<void(SavedGameResolver resolver, const SavedGame& original, const Bytes& originalData,
                       const SavedGame& unmerged, const Bytes& unmergedData)>;
using SavedGameOpenedCallback = std::function<void(ServiceStatus status, const SavedGame& game)>;
using SavedGameReadCallback = std::function<void(ServiceStatus status, const Bytes& data)>;
using SavedGameWrittenCallback = std::function<void(ServiceStatus status, const SavedGame& game)>;

struct LeaderboardScore {
  std::string playerId;
  std::int64_t value = 0;
  std::string formattedValue;  // the value in decimal, so it parses back as an integer
  int rank = 0;                // equal values share a rank (1, 2, 2, 4)
  bool verified = false;       // the server replayed the run that reached it
};

// Global players, all time: the only collection and time span the leaderboard has.
struct LeaderboardQuery {
  int offset = 0;
  int count = 25;
};

struct LeaderboardPage {
  std::vector<LeaderboardScore> scores;
  std::optional<LeaderboardScore> playerScore;  // the signed-in player's own entry, if any
  int total = 0;                                // players on the board
};

struct UserProfile {
  std::string id;
  std::string userName;
};

struct AchievementState {
  std::string id;
  bool incremental = false;
  int currentSteps = 0;
  int totalSteps = 0;
  bool unlocked = false;
};

// The answer to registering or signing in with a name and password; `code` and `message`
// come from the server when it refused (for example "name_taken"), for the sign-in screen.
struct AccountResult {
  ServiceStatus status = ServiceStatus::NetworkError;
  std::string code;
  std::string message;
};

// A verified run of another player, to race as a ghost.
struct RivalRun {
  std::string playerId;
  std::string displayName;
  std::int64_t value = 0;
  Bytes run;  // the recording
};

enum class GameServicesScreen { Achievements, Leaderboards };

using AuthenticateCallback = std::function<void(bool signedIn)>;
using AccountCallback = std::function<void(const AccountResult& result)>;
using ScoresCallback = std::function<void(ServiceStatus status, const LeaderboardPage& page)>;
using UsersCallback = std::function<void(ServiceStatus status, const std::vector<UserProfile>& users)>;
using AchievementsCallback =
    std::function<void(ServiceStatus status, const std::vector<AchievementState>& achievements)>;
using ReportCallback = std::function<void(bool success)>;
// `rival` is empty when no verified run ranks above the player (or on a failure).
using RivalRunCallback = std::function<void(ServiceStatus status, const std::optional<RivalRun>& rival)>;
using ScreenHandler = std::function<void(GameServicesScreen screen)>;

class GameServices {
 public:
  virtual ~GameServices() = default;

  // Signs in with the credentials kept from an earlier sign-in; false when there are none,
  // they were refused, or the server cannot be reached.
  virtual void authenticate(AuthenticateCallback callback) = 0;
  virtual bool isAuthenticated() const = 0;
  // True when the last authenticate() answered false because the player closed the sign-in
  // screen, not for want of a server or of a stored sign-in.
  virtual bool signInDeclined() const { return false; }
  virtual std::string userName() const = 0;
  virtual std::string userId() const = 0;

  // What the sign-in screen calls: create an account, or sign in with name and password.
  virtual void registerAccount(const std::string& name, const std::string& password, AccountCallback callback) = 0;
  virtual void signIn(const std::string& name, const std::string& password, AccountCallback callback) = 0;
  // Signed out at once for the game; the stored credentials are forgotten.
  virtual void signOut() = 0;

  // Opens by name; when two writes raced, `onConflict` chooses the winner before `onOpened`.
  virtual void openSavedGame(const std::string& name, SavedGameConflictCallback onConflict,
                             SavedGameOpenedCallback onOpened) = 0;
  virtual void readSavedGame(const SavedGame& game, SavedGameReadCallback callback) = 0;
  // Commits new bytes over the version that was opened.
  virtual void commitSavedGame(const SavedGame& game, const Bytes& data, SavedGameWrittenCallback callback) = 0;

  virtual void loadScores(const std::string& leaderboardId, const LeaderboardQuery& query, ScoresCallback callback) = 0;
  virtual void loadUsers(const std::vector<std::string>& ids, UsersCallback callback) = 0;
  virtual void reportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) = 0;
  // A score with the recording of the run that reached it, for the server to replay. Services
  // that cannot carry a run report the score alone.
  virtual void reportRun(std::int64_t score, const std::string& leaderboardId, Bytes run, ReportCallback callback) {
    (void)run;
    reportScore(score, leaderboardId, std::move(callback));
  }

  // The verified run of the player ranked just above this one, for a ghost race. Services that
  // keep no runs have none.
  virtual void loadRunAbove(const std::string& leaderboardId, RivalRunCallback callback) {
    (void)leaderboardId;
    if (callback) callback(ServiceStatus::Success, std::nullopt);
  }

  // Progress 100 unlocks; on an incremental achievement it sets that share of the steps.
  virtual void reportProgress(const std::string& achievementId, double progress, ReportCallback callback) = 0;
  virtual void incrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) = 0;
  virtual void loadAchievements(AchievementsCallback callback) = 0;

  // The screens belong to the interface; it registers a handler that opens them.
  virtual void setScreenHandler(ScreenHandler handler) = 0;
  virtual void showAchievementsUI() = 0;
  virtual void showLeaderboardsUI() = 0;
};

inline const char* toString(ServiceStatus status) {
  switch (status) {
    case ServiceStatus::Success:
      return "success";
    case ServiceStatus::NotAuthenticated:
      return "not authenticated";
    case ServiceStatus::NetworkError:
      return "network error";
    case ServiceStatus::Conflict:
      return "conflict";
    case ServiceStatus::Refused:
      return "refused";
    case ServiceStatus::RateLimited:
      return "rate limited";
    case ServiceStatus::ServerError:
      return "server error";
  }
  return "unknown";
}

}  // namespace tb
