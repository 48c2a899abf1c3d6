#pragma once
// The game-services client over HTTP: requests run on a worker thread, their callbacks are
// posted to the main-thread queue. The sign-in, leaderboard and achievements screens need only
// the public calls of GameServices.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backends/game_services/api_json.h"
#include "backends/game_services/client_config.h"
#include "backends/game_services/request_worker.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/game_services.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class HttpGameServices : public GameServices {
 public:
  // Asks the player to sign in (the sign-in screen) and answers whether they did.
  using SignInPrompt = std::function<void(AuthenticateCallback done)>;

  HttpGameServices(GameServicesClientConfig config, MainThreadQueue& queue);
  // Requests still queued are dropped without their callbacks; the one in flight ends within
  // the timeouts.
  ~HttpGameServices() override;

  void authenticate(AuthenticateCallback callback) override;
  bool isAuthenticated() const override { return signedIn_; }
  bool signInDeclined() const override { return declined_; }
  std::string userName() const override { return userName_; }
  std::string userId() const override { return userId_; }
  void registerAccount(const std::string& name, const std::string& password, AccountCallback callback) override;
  void signIn(const std::string& name, const std::string& password, AccountCallback callback) override;
  void signOut() override;
  // When set, authenticate() without a usable stored sign-in (none kept, or the server refused
  // it) hands its answer to the prompt instead of answering false. An unreachable server still
  // answers false at once: the stored sign-in may work next time.
  void setSignInPrompt(SignInPrompt prompt) { signInPrompt_ = std::move(prompt); }

  void openSavedGame(const std::string& name, SavedGameConflictCallback onConflict,
                     SavedGameOpenedCallback onOpened) override;
  void readSavedGame(const SavedGame& game, SavedGameReadCallback callback) override;
  void commitSavedGame(const SavedGame& game, const Bytes& data, SavedGameWrittenCallback callback) override;

  void loadScores(const std::string& leaderboardId, const LeaderboardQuery& query, ScoresCallback callback) override;
  void loadUsers(const std::vector<std::string>& ids, UsersCallback callback) override;
  void reportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) override;
  void reportRun(std::int64_t score, const std::string& leaderboardId, Bytes run, ReportCallback callback) override;
  void loadRunAbove(const std::string& leaderboardId, RivalRunCallback callback) override;

  void reportProgress(const std::string& achievementId, double progress, ReportCallback callback) override;
  void incrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) override;
  void loadAchievements(AchievementsCallback callback) override;

  void setScreenHandler(ScreenHandler handler) override { screenHandler_ = std::move(handler); }
  void showAchievementsUI() override;
  void showLeaderboardsUI() override;

  // Requests queued or in flight.
  int pendingRequests() const { return worker_->pending(); }

 private:
  using OpenedShared = std::shared_ptr<SavedGameOpenedCallback>;
  using ConflictShared = std::shared_ptr<SavedGameConflictCallback>;

  // `work` runs on the worker; it hands its results to toMain.
  void onWorker(std::function<void(ApiConnection&)> work);
  // Runs `task` on the main thread unless this client is gone by then.
  void toMain(std::function<void()> task);
  void adoptSession(const SessionInfo& info);
  void clearSession();
  void accountCall(bool create, const std::string& name, const std::string& password, AccountCallback callback);
  void report(std::string path, nlohmann::json body, ReportCallback callback);

  // Saved games (http_game_services_saves.cpp).
  void fetchSlot(const std::string& name, ConflictShared onConflict, OpenedShared onOpened, int attempt);
  void slotArrived(const std::string& name, ServiceStatus status, SavedGameSlot slot, ConflictShared onConflict,
                   OpenedShared onOpened, int attempt);
  void resolveSlot(const std::string& name, const SavedGameSlot& slot, bool keepUnmerged, ConflictShared onConflict,
                   OpenedShared onOpened, int attempt);

  GameServicesClientConfig config_;
  // Posted from the worker too: it is destroyed only after the worker has joined.
  GuardedPoster poster_;
  // Main-thread state.
  bool signedIn_ = false;
  bool declined_ = false;  // the last sign-in prompt was closed without signing in
  std::string userName_;
  std::string userId_;
  std::map<std::string, SavedGameVersion> opened_;  // the last opened or committed version per name
  ScreenHandler screenHandler_;
  SignInPrompt signInPrompt_;
  // Last, so it stops (and joins) before the members its work uses go away.
  std::unique_ptr<RequestWorker> worker_;
};

}  // namespace tb
