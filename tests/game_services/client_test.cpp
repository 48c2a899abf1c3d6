/*
 * Runs HttpGameServices against a live test server, once for each storage that everyStorage()
 * yields. The fixture's helpers turn callbacks into return values: each starts a request, pumps
 * queue_ until the callback has filled a local optional, then hands the value back, so a test
 * reads as a plain sequence. A data folder stands for a device: a second client on phoneDir_ is
 * the same device started again, while tabletDir_ is another device whose client shares nothing
 * with the first but the server and the queue. Server time moves only through advanceClock, which
 * lets the expiry tests finish at once.
 */
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "backends/game_services/credential_store.h"
#include "backends/game_services/http_game_services.h"
#include "game_services/services_fixture.h"
#include "platform/core/log.h"
#include "platform/services/game_service_ids.h"

namespace tb::test {
namespace {

using namespace std::chrono_literals;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Client : public ServicesOnEveryStorage {
 protected:
  // An empty `url` selects the fixture's own server. The parameter hides the member function of
  // that name, hence `this->url()`. The retry delay is only 10 ms so that tests of failing
  // requests end quickly.
  std::unique_ptr<HttpGameServices> makeClient(const std::filesystem::path& dataDir, std::string url = "") {
    GameServicesClientConfig config;
    config.serverUrl = url.empty() ? this->url() : url;
    config.dataDir = dataDir;
    config.credentialScope = "test";
    config.retryDelay = 10ms;
    return std::make_unique<HttpGameServices>(config, queue_);
  }

  // Registers when `create` is true and signs in otherwise. If no answer comes, the EXPECT records
  // the failure and a default result is returned, so the calling test goes on without reading an
  // empty optional.
  AccountResult account(HttpGameServices& c, bool create, const std::string& name, const std::string& password) {
    std::optional<AccountResult> result;
    auto done = [&](const AccountResult& r) { result = r; };
    if (create)
      c.registerAccount(name, password, done);
    else
      c.signIn(name, password, done);
    EXPECT_TRUE(pumpUntil(queue_, [&] { return result.has_value(); }));
    return result.value_or(AccountResult{});
  }

  std::optional<bool> authenticate(HttpGameServices& c) {
    std::optional<bool> result;
    c.authenticate([&](bool ok) { result = ok; });
    EXPECT_TRUE(pumpUntil(queue_, [&] { return result.has_value(); }));
    return result;
  }

  // Every open uses the one name "tottleSave", so two clients signed in to the same account meet
  // on the same save. Without `onConflict` the client gets a null callback.
  std::pair<ServiceStatus, SavedGame> open(HttpGameServices& c, SavedGameConflictCallback onConflict = nullptr) {
    std::optional<std::pair<ServiceStatus, SavedGame>> result;
    c.openSavedGame("tottleSave", std::move(onConflict), [&](ServiceStatus s, const SavedGame& g) { result = {s, g}; });
    EXPECT_TRUE(pumpUntil(queue_, [&] { return result.has_value(); }));
    return result.value_or(std::pair{ServiceStatus::NetworkError, SavedGame{}});
  }

  // Drops the SavedGame that the callback receives. Callers therefore still hold the handle they
  // opened with, which is how tests write twice from one version.
  ServiceStatus commit(HttpGameServices& c, const SavedGame& game, const std::string& data) {
    std::optional<ServiceStatus> result;
    c.commitSavedGame(game, bytesOf(data), [&](ServiceStatus s, const SavedGame&) { result = s; });
    EXPECT_TRUE(pumpUntil(queue_, [&] { return result.has_value(); }));
    return result.value_or(ServiceStatus::NetworkError);
  }

  std::string read(HttpGameServices& c, const SavedGame& game) {
    std::optional<std::string> result;
    c.readSavedGame(game,
                    [&](ServiceStatus s, const Bytes& data) { result = succeeded(s) ? textOf(data) : "<failed>"; });
    EXPECT_TRUE(pumpUntil(queue_, [&] { return result.has_value(); }));
    return result.value_or("<none>");
  }

  // `send` receives the callback and passes it to whichever report call the test wants. A refusal
  // and a missing answer both return false, but only the missing answer also fails the test here.
  bool reported(const std::function<void(ReportCallback)>& send) {
    std::optional<bool> result;
    send([&](bool ok) { result = ok; });
    EXPECT_TRUE(pumpUntil(queue_, [&] { return result.has_value(); }));
    return result.value_or(false);
  }

  // Waits for requests that offer no callback to wait on, such as the one signOut leaves behind.
  void settle(HttpGameServices& c) {
    EXPECT_TRUE(pumpUntil(queue_, [&] { return c.pendingRequests() == 0; }));
  }

  // Tests hold their clients in local variables, so the clients are gone before this queue is
  // destroyed.
  MainThreadQueue queue_;
  TempDir phoneDir_;
  TempDir tabletDir_;
};

TEST_P(Client, RegisterSignsInAndKeepsOnlyARefreshTokenInAPrivateFile) {
  auto phone = makeClient(phoneDir_.path());
  const AccountResult created = account(*phone, true, "Beary", "a long password");
  ASSERT_EQ(created.status, ServiceStatus::Success) << created.code;
  EXPECT_TRUE(phone->isAuthenticated());
  EXPECT_EQ(phone->userName(), "Beary");
  EXPECT_FALSE(phone->userId().empty());

  const auto file = phoneDir_.path() / CredentialStore::kFileName;
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
  // the owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string content = readFile(file);
  EXPECT_NE(content.find("refreshToken"), std::string::npos);
  EXPECT_EQ(content.find("a long password"), std::string::npos);
  EXPECT_EQ(content.find("accessToken"), std::string::npos);

  // The next start signs in by itself.
  const std::string id = phone->userId();
  // Destroying the first client before making the second imitates a restart. The id was copied
  // beforehand because it can't be asked for afterwards.
  phone.reset();
  auto again = makeClient(phoneDir_.path());
  // Construction alone signs nobody in; the stored token is put to use by authenticate().
  EXPECT_FALSE(again->isAuthenticated());
  // Comparing the optional itself with true also fails when no answer came, with no need to
  // dereference it.
  EXPECT_EQ(authenticate(*again), true);
  EXPECT_EQ(again->userId(), id);
  EXPECT_EQ(again->userName(), "Beary");
}

TEST_P(Client, FailedSignInsCarryTheServersReason) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Taken", "a long password");
  // The second client has a folder of its own, so it can't pick up the session that the
  // registration stored in phoneDir_.
  auto other = makeClient(tabletDir_.path());
  const AccountResult wrong = account(*other, false, "Taken", "not the password");
  EXPECT_EQ(wrong.status, ServiceStatus::NotAuthenticated);
  EXPECT_EQ(wrong.code, "bad_credentials");
  EXPECT_FALSE(other->isAuthenticated());
  const AccountResult taken = account(*other, true, "Taken", "a long password");
  EXPECT_EQ(taken.status, ServiceStatus::Conflict);
  EXPECT_EQ(taken.code, "name_taken");
  EXPECT_FALSE(taken.message.empty());
  EXPECT_EQ(authenticate(*other), false) << "nothing stored, nothing to sign in with";
}

TEST_P(Client, SignOutIsImmediateAndForgetsTheStoredSession) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Leaver", "a long password");
  const auto file = phoneDir_.path() / CredentialStore::kFileName;
  // Taken before signOut, because the file is removed and the token is needed below to ask the
  // server about the ended session.
  const std::string stored = readFile(file);
  phone->signOut();
  EXPECT_FALSE(phone->isAuthenticated()) << "at once, before the server hears of it";
  EXPECT_EQ(phone->userName(), "");
  // The server must have handled the sign-out before the refresh below; otherwise the token could
  // still be valid and the 401 check would depend on timing.
  settle(*phone);
  EXPECT_FALSE(std::filesystem::exists(file));
  const std::string refreshToken = Json::parse(stored)["refreshToken"];
  EXPECT_EQ(call("POST", "/v1/sessions/refresh", {{"refreshToken", refreshToken}}).status, 401)
      << "the server ended the session too";
  EXPECT_EQ(authenticate(*phone), false);
  EXPECT_EQ(open(*phone).first, ServiceStatus::NotAuthenticated);
}

TEST_P(Client, ExpiredAccessIsRenewedWithoutTheGameNoticing) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Renewed", "a long password");
  // One minute past the access lifetime the old access token is refused, while the refresh token
  // still works. The report must succeed through a renewal, and its callback sees just the final
  // result.
  advanceClock(config_.accessTokenLifetime + 1min);
  EXPECT_TRUE(
      reported([&](ReportCallback cb) { phone->reportScore(10, GameServiceIds::leaderboard_farthest_runner, cb); }));
  EXPECT_TRUE(phone->isAuthenticated());
}

TEST_P(Client, ASessionTheServerNoLongerAcceptsSignsTheClientOut) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Expired", "a long password");
  // Now the refresh token has run out as well, so renewal can't rescue the request: the report
  // fails and the client drops its session.
  advanceClock(config_.refreshTokenLifetime + 1min);
  EXPECT_FALSE(reported(
      [&](ReportCallback cb) { phone->incrementAchievement(GameServiceIds::achievement_supersonic_boom, 1, cb); }));
  // Pumped for instead of checked at once, so it doesn't matter whether the report's answer or the
  // sign-out is seen first.
  EXPECT_TRUE(pumpUntil(queue_, [&] { return !phone->isAuthenticated(); }));
  EXPECT_FALSE(std::filesystem::exists(phoneDir_.path() / CredentialStore::kFileName));
}

TEST_P(Client, SavedGameOpenCommitRead) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Keeper", "a long password");
  auto [status, game] = open(*phone);
  ASSERT_EQ(status, ServiceStatus::Success);
  // A save that was never written opens successfully at version 0 and reads as empty data, not as
  // an error.
  EXPECT_EQ(game.version, 0);
  EXPECT_EQ(read(*phone, game), "");
  ASSERT_EQ(commit(*phone, game, "2024-05-01 10:00:00#Keeper#0#"), ServiceStatus::Success);
  auto [status2, game2] = open(*phone);
  EXPECT_GT(game2.version, game.version);
  EXPECT_EQ(read(*phone, game2), "2024-05-01 10:00:00#Keeper#0#");
  EXPECT_EQ(read(*phone, game), "<failed>") << "a handle from before the commit is stale";
}

TEST_P(Client, RacingDevicesMeetAConflictThatTheGameResolves) {
  auto phone = makeClient(phoneDir_.path());
  auto tablet = makeClient(tabletDir_.path());
  account(*phone, true, "TwoDevices", "a long password");
  account(*tablet, false, "TwoDevices", "a long password");
  // Both devices open before either commits, so both handles name the same base version. The
  // phone's commit moves the save on and leaves the tablet's handle outdated.
  const SavedGame phoneRead = open(*phone).second;
  const SavedGame tabletRead = open(*tablet).second;
  ASSERT_EQ(commit(*phone, phoneRead, "phone#"), ServiceStatus::Success);
  // The losing commit reports Conflict, yet its data isn't lost: the next open offers "tablet#" as
  // the unmerged side.
  EXPECT_EQ(commit(*tablet, tabletRead, "tablet#"), ServiceStatus::Conflict);

  int conflicts = 0;
  // Each open receives its own copy of this lambda, but `conflicts` is captured by reference, so
  // both opens count into one total.
  auto chooseUnmerged = [&](SavedGameResolver resolver, const SavedGame&, const Bytes& original,
                            const SavedGame& unmerged, const Bytes& unmergedData) {
    ++conflicts;
    EXPECT_EQ(textOf(original), "phone#");
    EXPECT_EQ(textOf(unmergedData), "tablet#");
    resolver.chooseMetadata(unmerged);
  };
  auto [status, game] = open(*phone, chooseUnmerged);
  ASSERT_EQ(status, ServiceStatus::Success);
  EXPECT_EQ(conflicts, 1);
  EXPECT_EQ(read(*phone, game), "tablet#");
  // The tablet passes the same callback. Had the conflict still been there, the count would reach
  // 2; it stays at 1 and the tablet sees the phone's version.
  EXPECT_EQ(open(*tablet, chooseUnmerged).second.version, game.version) << "resolved for every device";
  EXPECT_EQ(conflicts, 1);
}

TEST_P(Client, AConflictLeftUnansweredEndsTheOpen) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Undecided", "a long password");
  const SavedGame first = open(*phone).second;
  commit(*phone, first, "a#");
  commit(*phone, first, "b#");  // over a version that is gone: kept as unmerged
  // The callback returns without a choice and its resolver is destroyed with it. That has to
  // finish the open with Conflict, or the game would wait forever.
  auto [status, game] =
      open(*phone, [](SavedGameResolver, const SavedGame&, const Bytes&, const SavedGame&, const Bytes&) {});
  EXPECT_EQ(status, ServiceStatus::Conflict);
  // Without a conflict callback the stored version wins.
  auto [status2, game2] = open(*phone);
  ASSERT_EQ(status2, ServiceStatus::Success);
  EXPECT_EQ(read(*phone, game2), "a#");
}

TEST_P(Client, LeaderboardProfilesAndAchievements) {
  auto phone = makeClient(phoneDir_.path());
  auto tablet = makeClient(tabletDir_.path());
  account(*phone, true, "Runner", "a long password");
  account(*tablet, true, "Walker", "a long password");
  const char* board = GameServiceIds::leaderboard_farthest_runner;
  ASSERT_TRUE(reported([&](ReportCallback cb) { phone->reportScore(4200, board, cb); }));
  // The same score as the phone's on purpose: tied players must share rank 1 in the page below,
  // instead of getting ranks 1 and 2.
  ASSERT_TRUE(reported([&](ReportCallback cb) { tablet->reportScore(4200, board, cb); }));
  EXPECT_FALSE(reported([&](ReportCallback cb) { tablet->reportScore(-5, board, cb); })) << "refused, not retried";

  std::optional<LeaderboardPage> page;
  phone->loadScores(board, LeaderboardQuery{}, [&](ServiceStatus s, const LeaderboardPage& p) {
    EXPECT_EQ(s, ServiceStatus::Success);
    page = p;
  });
  ASSERT_TRUE(pumpUntil(queue_, [&] { return page.has_value(); }));
  ASSERT_EQ(page->scores.size(), 2u);
  EXPECT_EQ(page->scores[0].rank, 1);
  EXPECT_EQ(page->scores[1].rank, 1);
  EXPECT_EQ(page->scores[0].formattedValue, "4200");
  ASSERT_TRUE(page->playerScore);
  EXPECT_EQ(page->playerScore->playerId, phone->userId());

  std::optional<std::vector<UserProfile>> users;
  // "bad/id" contains a path separator and names no player. It must neither spoil the request nor
  // produce an entry, so three ids give two profiles.
  phone->loadUsers({page->scores[0].playerId, page->scores[1].playerId, "bad/id"},
                   [&](ServiceStatus, const std::vector<UserProfile>& u) { users = u; });
  ASSERT_TRUE(pumpUntil(queue_, [&] { return users.has_value(); }));
  EXPECT_EQ(users->size(), 2u);

  const char* boom = GameServiceIds::achievement_supersonic_boom;
  EXPECT_TRUE(reported([&](ReportCallback cb) { phone->incrementAchievement(boom, 2, cb); }));
  EXPECT_TRUE(
      reported([&](ReportCallback cb) { phone->reportProgress(GameServiceIds::achievement_turtle_race, 100, cb); }));
  std::optional<std::vector<AchievementState>> list;
  phone->loadAchievements([&](ServiceStatus, const std::vector<AchievementState>& l) { list = l; });
  ASSERT_TRUE(pumpUntil(queue_, [&] { return list.has_value(); }));
  // Only two achievements were touched, so a list of 12 shows that those without progress are
  // included.
  ASSERT_EQ(list->size(), 12u);
  for (const auto& a : *list) {
    if (a.id == boom) {
      EXPECT_EQ(a.currentSteps, 2);
    }
    if (a.id == GameServiceIds::achievement_turtle_race) {
      EXPECT_TRUE(a.unlocked);
    }
  }
}

TEST_P(Client, AServerThatIsDownGivesTheFailurePathsNotAHang) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Offline", "a long password");
  // Stopped only after the registration, so the client holds a valid session and every failure
  // below comes from the connection, not from a missing sign-in.
  server_->stop();

  EXPECT_EQ(open(*phone).first, ServiceStatus::NetworkError);
  EXPECT_FALSE(reported(
      [&](ReportCallback cb) { phone->incrementAchievement(GameServiceIds::achievement_shopaholic, 50, cb); }));
  EXPECT_FALSE(
      reported([&](ReportCallback cb) { phone->reportScore(1, GameServiceIds::leaderboard_farthest_runner, cb); }));
  std::optional<ServiceStatus> scores;
  phone->loadScores(GameServiceIds::leaderboard_farthest_runner, {},
                    [&](ServiceStatus s, const LeaderboardPage&) { scores = s; });
  ASSERT_TRUE(pumpUntil(queue_, [&] { return scores.has_value(); }));
  EXPECT_EQ(*scores, ServiceStatus::NetworkError);
  EXPECT_TRUE(phone->isAuthenticated()) << "a network failure is not a sign-out";
  EXPECT_TRUE(std::filesystem::exists(phoneDir_.path() / CredentialStore::kFileName));

  // A new client on the same folder has just the stored token, which it can't exchange without the
  // server, so authenticate() has to answer false.
  auto fresh = makeClient(phoneDir_.path());
  EXPECT_EQ(authenticate(*fresh), false);
  EXPECT_EQ(account(*fresh, false, "Offline", "a long password").status, ServiceStatus::NetworkError);
}

TEST_P(Client, PlainHttpToAnotherMachineIsRefused) {
  // Made before the client, so that it is already there for whatever the client logs.
  LogBook book;
  auto remote =
      makeClient(phoneDir_.path(), "http://0.0.0.0:1" /* not loopback by name; would stay on this machine anyway */);
  // The refusal reaches the caller as an ordinary NetworkError; the log line checked next is what
  // tells it from a server that is down.
  EXPECT_EQ(account(*remote, false, "Anyone", "a long password").status, ServiceStatus::NetworkError);
  EXPECT_EQ(book.countContaining("plain http is for loopback only"), 1);
}

TEST_P(Client, LogsCarryNoPasswordOrToken) {
  LogBook book;
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Quiet", "secret password 1");
  // A failed sign-in must leave the stored session in place, since the token is read from its file
  // two steps later.
  account(*phone, false, "Quiet", "wrong password 2");
  // The answer is ignored; the call is here for what a request with an unknown achievement may
  // write to the log.
  reported([&](ReportCallback cb) { phone->incrementAchievement("achievement_unknown", 1, cb); });
  const std::string refreshToken = Json::parse(readFile(phoneDir_.path() / CredentialStore::kFileName))["refreshToken"];
  for (const auto& line : book.lines()) {
    EXPECT_EQ(line.find("secret password 1"), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong password 2"), std::string::npos) << line;
    EXPECT_EQ(line.find(refreshToken), std::string::npos) << line;
  }
}

TEST_P(Client, DestroyedWithRequestsInFlightItCallsNothingAfterwards) {
  auto phone = makeClient(phoneDir_.path());
  account(*phone, true, "Quitter", "a long password");
  int calls = 0;
  // None of these 20 reports is pumped for, so no callback has run when the client is destroyed.
  // The drain afterwards runs whatever was already queued, and none of it may reach `calls`.
  for (int i = 0; i < 20; ++i)
    phone->reportScore(i, GameServiceIds::leaderboard_farthest_runner, [&](bool) { ++calls; });
  phone.reset();
  queue_.drain();
  EXPECT_EQ(calls, 0);
}

// Each TEST_P above runs once per storage, with storageName supplying the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Storage, Client, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test
