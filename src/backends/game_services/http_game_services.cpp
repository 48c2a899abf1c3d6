/*
 * Carries the game's sign-in, leaderboard, profile and achievement calls to the server without
 * blocking the main thread. A call checks its ids, then hands a closure to onWorker; there it uses
 * the ApiConnection, parses the answer and passes plain values to toMain, which runs the callback.
 * The sign-in fields and opened_ are touched on the main thread only, the connection on the worker
 * only, so neither needs a lock here. Reports share one retry loop, while the loads make each
 * request once.
 */
#include "backends/game_services/http_game_services.h"

#include <sodium.h>

#include <algorithm>
#include <thread>

#include "platform/core/log.h"
#include "server/services/tokens.h"

namespace tb {
namespace {

using Json = nlohmann::json;

// Status 0 means no answer came, 429 is too many requests and 5xx a server failure; these may pass
// with time. Other answers, such as 400 or 404, end the retries at once.
bool retryable(const ApiResponse& r) { return r.status == 0 || r.status == 429 || r.status >= 500; }

// Joins the half-open range [from, to): ids a, b, c with from 0 and to 2 give "a,b". The comma
// cannot occur inside an id, because loadUsers keeps only those isPathSafe accepts.
std::string joinIds(const std::vector<std::string>& ids, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : ",") + ids[i];
  return out;
}

}  // namespace

// The worker is built from the member config_, as the parameter has been moved from by then. This
// relies on config_ being declared before worker_.
HttpGameServices::HttpGameServices(GameServicesClientConfig config, MainThreadQueue& queue)
    : config_(std::move(config)), poster_(queue), worker_(std::make_unique<RequestWorker>(config_)) {}

HttpGameServices::~HttpGameServices() { worker_.reset(); }

void HttpGameServices::onWorker(std::function<void(ApiConnection&)> work) {
  worker_->submit([this, work = std::move(work)](ApiConnection& connection) {
    // The work posts its own results first, so the check for a lost session that follows is posted
    // behind them.
    work(connection);
    // The server ended the session for good (signed out elsewhere, expired): tell the game.
    if (connection.takeSessionLost())
      toMain([this] {
        // Warns only if the game still counted as signed in; the state is cleared either way.
        if (signedIn_) tb::logWarning("game services: the session ended; sign in again");
        clearSession();
      });
  });
}

void HttpGameServices::toMain(std::function<void()> task) { poster_.post(std::move(task)); }

void HttpGameServices::adoptSession(const SessionInfo& info) {
  signedIn_ = true;
  userId_ = info.playerId;
  userName_ = info.displayName;
}

void HttpGameServices::clearSession() {
  signedIn_ = false;
  userId_.clear();
  userName_.clear();
  // These versions belong to the session that ends, so the next player must not find them.
  opened_.clear();
}

// Sign-in ----------------------------------------------------------------------------------

void HttpGameServices::authenticate(AuthenticateCallback callback) {
  if (signedIn_) {
    // Even an answer known at once is posted, so the callback does not run inside authenticate
    // itself.
    toMain([callback = std::move(callback)] {
      if (callback) callback(true);
    });
    return;
  }
  onWorker([this, callback = std::move(callback)](ApiConnection& c) mutable {
    // Asked on the worker, where earlier requests have finished. Of two authenticate calls in a
    // row, the second finds the session the first one resumed and sends nothing.
    bool ok = c.hasSession();
    bool refused = false;  // nothing stored, or the server no longer accepts it
    if (!ok) {
      const ApiResponse r = c.resumeSession();
      ok = r.ok();
      refused = r.status == 401;
    }
    toMain([this, callback = std::move(callback), ok, refused, info = c.session()]() mutable {
      // Each attempt starts afresh; only a prompt closed without signing in sets this again. An
      // answer of 503, for example, leaves refused false, so the callback gets false, no prompt
      // opens and declined_ stays false.
      declined_ = false;
      if (ok) adoptSession(info);
      if (!ok && refused && signInPrompt_) {
        // The prompt may answer much later, so its answer goes through the poster's guard, as it
        // uses this client. It carries only a yes or no: the player's id and name are set by
        // accountCall when the account is signed in or registered.
        return signInPrompt_(poster_.guard([this, callback = std::move(callback)](bool signedIn) {
          declined_ = !signedIn;
          if (callback) callback(signedIn);
        }));
      }
      if (callback) callback(ok);
    });
  });
}

void HttpGameServices::registerAccount(const std::string& name, const std::string& password, AccountCallback callback) {
  accountCall(true, name, password, std::move(callback));
}

void HttpGameServices::signIn(const std::string& name, const std::string& password, AccountCallback callback) {
  accountCall(false, name, password, std::move(callback));
}

void HttpGameServices::accountCall(bool create, const std::string& name, const std::string& password,
                                   AccountCallback callback) {
  // Name and password are captured by value, because the caller's strings may be gone when the
  // worker gets to them.
  onWorker([this, create, name, password, callback = std::move(callback)](ApiConnection& c) mutable {
    const ApiResponse r = c.openSession(create, name, password);
    AccountResult result{r.serviceStatus(), r.errorCode, r.errorMessage};
    // The session info is copied here on the worker, so the main thread does not read the
    // connection.
    toMain([this, callback = std::move(callback), result, info = c.session()] {
      if (succeeded(result.status)) adoptSession(info);
      if (callback) callback(result);
    });
  });
}

void HttpGameServices::signOut() {
  // The game sees the sign-out at once, while closeSession waits its turn behind the requests
  // already queued.
  clearSession();
  onWorker([](ApiConnection& c) { c.closeSession(); });
}

// Leaderboard, profiles, achievements ------------------------------------------------------

void HttpGameServices::loadScores(const std::string& leaderboardId, const LeaderboardQuery& query,
                                  ScoresCallback callback) {
  if (!isPathSafe(leaderboardId)) {
    toMain([callback = std::move(callback)] {
      if (callback) callback(ServiceStatus::Refused, LeaderboardPage{});
    });
    return;
  }
  // Out-of-range queries are clamped, not refused: offset -5 becomes 0, count 0 becomes 1 and
  // count 500 becomes 100.
  const std::string path = "/v1/leaderboards/" + leaderboardId +
                           "/scores?offset=" + std::to_string(std::max(0, query.offset)) +
                           "&limit=" + std::to_string(std::clamp(query.count, 1, 100));
  onWorker([this, path, callback = std::move(callback)](ApiConnection& c) mutable {
    const ApiResponse r = c.call("GET", path);
    LeaderboardPage page;
    ServiceStatus status = r.serviceStatus();
    if (r.ok() && !parsePage(r.body, page)) status = ServiceStatus::NetworkError;
    toMain([callback = std::move(callback), status, page = std::move(page)] {
      if (callback) callback(status, page);
    });
  });
}

void HttpGameServices::loadRunAbove(const std::string& leaderboardId, RivalRunCallback callback) {
  if (!isPathSafe(leaderboardId)) {
    toMain([callback = std::move(callback)] {
      if (callback) callback(ServiceStatus::Refused, std::nullopt);
    });
    return;
  }
  onWorker([this, path = "/v1/leaderboards/" + leaderboardId + "/runs/above",
            callback = std::move(callback)](ApiConnection& c) mutable {
    const ApiResponse r = c.call("GET", path);
    std::optional<RivalRun> rival;
    ServiceStatus status = r.serviceStatus();
    // Both the status and the code must match; a 404 with another code keeps its failure status.
    if (r.status == 404 && r.errorCode == "no_run") {
      status = ServiceStatus::Success;  // nobody verified above: no rival, and no failure
    } else if (r.ok()) {
      // The parser fills the run in place, so it has to exist first. It is dropped again on a bad
      // answer, so that a half-filled rival does not reach the callback.
      rival.emplace();
      if (!parseRivalRun(r.body, *rival)) {
        rival.reset();
        status = ServiceStatus::NetworkError;
      }
    }
    toMain([callback = std::move(callback), status, rival = std::move(rival)] {
      if (callback) callback(status, rival);
    });
  });
}

// Ids that cannot stand in a request are left out silently. If none remain, the loop sends nothing
// and the callback gets Success with an empty list.
void HttpGameServices::loadUsers(const std::vector<std::string>& ids, UsersCallback callback) {
  std::vector<std::string> wanted;
  for (const auto& id : ids)
    if (isPathSafe(id)) wanted.push_back(id);
  onWorker([this, wanted, callback = std::move(callback)](ApiConnection& c) mutable {
    constexpr std::size_t kBatch = 100;  // the server's limit per request
    std::vector<UserProfile> users;
    ServiceStatus status = ServiceStatus::Success;
    // With 250 ids the ranges are 0 to 100, 100 to 200 and 200 to 250, so three requests. The
    // first failure ends the loop.
    for (std::size_t from = 0; from < wanted.size() && succeeded(status); from += kBatch) {
      const ApiResponse r =
          c.call("GET", "/v1/players?ids=" + joinIds(wanted, from, std::min(wanted.size(), from + kBatch)));
      status = r.serviceStatus();
      if (r.ok() && !parseUsers(r.body, users)) status = ServiceStatus::NetworkError;
    }
    // All or nothing: users from earlier batches are dropped when a later one fails.
    if (!succeeded(status)) users.clear();
    toMain([callback = std::move(callback), status, users = std::move(users)] {
      if (callback) callback(status, users);
    });
  });
}

void HttpGameServices::report(std::string path, Json body, ReportCallback callback) {
  onWorker(
      [this, path = std::move(path), body = std::move(body), callback = std::move(callback)](ApiConnection& c) mutable {
        // At least one attempt is made, even if the configuration says zero or less.
        const int attempts = std::max(1, config_.reportAttempts);
        ApiResponse r;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
          r = c.call("POST", path, &body);
          if (!retryable(r) || attempt == attempts) break;
          // The wait grows with each attempt: with the defaults of 3 attempts and 200 ms it is 200
          // ms, then 400 ms. It holds up the only worker thread, so requests queued behind this
          // report wait too.
          std::this_thread::sleep_for(config_.retryDelay * attempt);
        }
        toMain([callback = std::move(callback), ok = r.ok()] {
          if (callback) callback(ok);
        });
      });
}

void HttpGameServices::reportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) {
  if (!isPathSafe(leaderboardId)) {
    toMain([callback = std::move(callback)] {
      if (callback) callback(false);
    });
    return;
  }
  // Keeping the best score is idempotent, so a retry needs no request id.
  report("/v1/leaderboards/" + leaderboardId + "/scores", Json{{"score", score}}, std::move(callback));
}

void HttpGameServices::reportRun(std::int64_t score, const std::string& leaderboardId, Bytes run,
                                 ReportCallback callback) {
  // The run travels as base64 inside the request, whose body the server takes up to 256 KiB: a
  // recording too long for that is reported as a plain score, kept unverified.
  constexpr std::size_t kLargestRun = 180 * 1024;
  // 180 KiB is 184320 bytes, which base64 turns into 245760 characters, or 240 KiB; that leaves 16
  // KiB for the rest of the body. An empty run also goes out as a plain score, and a bad
  // leaderboard id is answered with false by reportScore.
  if (!isPathSafe(leaderboardId) || run.empty() || run.size() > kLargestRun) {
    if (run.size() > kLargestRun) logWarning("game services: the run is too long to send; its score goes unverified");
    reportScore(score, leaderboardId, std::move(callback));
    return;
  }
  // The encoded length counts the terminating zero that sodium writes: 4 bytes of run need 8
  // characters plus 1, and the resize below brings the text back to 8.
  std::string text(sodium_base64_encoded_len(run.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), run.data(), run.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating zero
  report("/v1/leaderboards/" + leaderboardId + "/scores", Json{{"score", score}, {"run", std::move(text)}},
         std::move(callback));
}

void HttpGameServices::reportProgress(const std::string& achievementId, double progress, ReportCallback callback) {
  if (!isPathSafe(achievementId)) {
    toMain([callback = std::move(callback)] {
      if (callback) callback(false);
    });
    return;
  }
  // The request id is chosen once here, so every retry of this report counts at most once.
  report("/v1/achievements/" + achievementId + "/progress",
         Json{{"progress", progress}, {"requestId", services::randomHex(16)}}, std::move(callback));
}

void HttpGameServices::incrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) {
  if (!isPathSafe(achievementId)) {
    toMain([callback = std::move(callback)] {
      if (callback) callback(false);
    });
    return;
  }
  // Steps add up, so resending 5 steps after a lost answer could count as 10. The id is part of
  // the body, which report resends unchanged.
  report("/v1/achievements/" + achievementId + "/increment",
         Json{{"steps", steps}, {"requestId", services::randomHex(16)}}, std::move(callback));
}

void HttpGameServices::loadAchievements(AchievementsCallback callback) {
  onWorker([this, callback = std::move(callback)](ApiConnection& c) mutable {
    const ApiResponse r = c.call("GET", "/v1/achievements");
    std::vector<AchievementState> list;
    ServiceStatus status = r.serviceStatus();
    // A list that fails to parse may hold the entries read before the bad one, so callbacks have
    // to go by the status.
    if (r.ok() && !parseAchievements(r.body, list)) status = ServiceStatus::NetworkError;
    toMain([callback = std::move(callback), status, list = std::move(list)] {
      if (callback) callback(status, list);
    });
  });
}

void HttpGameServices::showAchievementsUI() {
  // The handler runs directly, within this call, not through the queue.
  if (screenHandler_)
    screenHandler_(GameServicesScreen::Achievements);
  else
    tb::log("game services: no achievements screen to show");
}

void HttpGameServices::showLeaderboardsUI() {
  if (screenHandler_)
    screenHandler_(GameServicesScreen::Leaderboards);
  else
    tb::log("game services: no leaderboards screen to show");
}

}  // namespace tb
