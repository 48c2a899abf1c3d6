// PlayGamesScript: creation, sign-in, the leaderboard read and the static service calls.
#include "profile/play_games_script.h"

#include <charconv>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "profile/cloud_variables.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "profile/save_record.h"
#include "run/widgets.h"

namespace tb {

namespace {

// One a thread: a world runs on one thread, and a run checked by the game's own services server
// plays in a world of its own on a thread of its own, whose script must not become this one.
Ref<PlayGamesScript>& instanceRef() {
  thread_local Ref<PlayGamesScript> instance;
  return instance;
}

// Runs `action` on the script when it still lives: service answers may come after it is gone.
template <class F>
auto whileAlive(PlayGamesScript& script, F action) {
  // The generic arguments let one wrapper fit every callback shape used here, such as a bool from
  // authenticate or a status and a page from loadScores.
  return [self = Ref<PlayGamesScript>(&script), action = std::move(action)](auto&&... args) mutable {
    if (PlayGamesScript* s = self.get()) action(*s, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

// Highscore is exposed through a getter because it lives in CloudVariables and not in the script;
// the other entries are the script's own members.
void PlayGamesScript::reflect(Reflector<PlayGamesScript>& r) {
  r.field("isSaving", &PlayGamesScript::isSaving)
      .field("isCloudDataLoaded", &PlayGamesScript::isCloudDataLoaded)
      .field("isDataLoaded", &PlayGamesScript::isDataLoaded)
      .field("isOnGoogle", &PlayGamesScript::isOnGoogle)
      .field("isFirstLoadCloud", &PlayGamesScript::isFirstLoadCloud)
      .field("user", &PlayGamesScript::user)
      .field("rawData", &PlayGamesScript::rawData)
      .field("cloudScore", &PlayGamesScript::cloudScore)
      .field("useCloud", &PlayGamesScript::useCloud)
      .field("localBeforeCloud", &PlayGamesScript::localBeforeCloud)
      .property("Highscore", [](const PlayGamesScript&) { return CloudVariables::Highscore; })
      .op("loadPlayGame", &PlayGamesScript::loadPlayGame)
      .op("LoadLocal", &PlayGamesScript::LoadLocal)
      .op("SignIn", &PlayGamesScript::SignIn)
      .op("SaveDataAll", &PlayGamesScript::SaveDataAll)
      .op("SaveData", &PlayGamesScript::SaveData)
      .op("SaveLocal", &PlayGamesScript::SaveLocal)
      .op("ShowLoading", &PlayGamesScript::ShowLoading);
}

// The script set on this thread wins, even when a world is passed; the search is only the
// fallback, and without a world the result is null.
PlayGamesScript* PlayGamesScript::Instance(const World* world) {
  if (PlayGamesScript* s = instanceRef().get()) return s;
  return world ? world->findObjectOfType<PlayGamesScript>(true) : nullptr;
}

GameServices* PlayGamesScript::services() const { return world().service<GameServices>(); }
Profile PlayGamesScript::profile() const { return Profile::current(world()); }
std::string PlayGamesScript::now() const { return WallClock::format(world().clock().now()); }

void PlayGamesScript::awake() {
  // One per world: the world's CloudSave is the instance that came first.
  if (auto* other = dynamic_cast<PlayGamesScript*>(world().service<CloudSave>()); other && other != this) {
    // The copy leaves before primary_ is set, so its onDestroy returns early and does not
    // unregister the first instance.
    world().destroy(gameObject());
    return;
  }
  instanceRef() = Ref<PlayGamesScript>(this);
  primary_ = true;
  world().dontDestroyOnLoad(gameObject());
  world().provide<CloudSave>(this);

  const Profile p = profile();
  // A 1 left in the store by a run that ended during sign-in would otherwise keep the menu
  // waiting.
  p.setInt(keys::waitLogin, 0);
  CloudVariables::Highscore = "0";
  // A pending sign-in request goes the full way through loadPlayGame; otherwise the player starts
  // under the stored or a new guest name.
  if (p.getInt(keys::playGameLogged) == 1) {
    loadPlayGame();
    return;
  }
  makeGuestName();
}

void PlayGamesScript::onDestroy() {
  if (!primary_) return;
  if (world().service<CloudSave>() == this) world().provide<CloudSave>(nullptr);
  // Clears the reference when it names this script or already reads as empty; a reference to
  // another living script is left alone.
  if (instanceRef().get() == this || !instanceRef()) instanceRef() = nullptr;
}

void PlayGamesScript::makeGuestName() {
  const Profile p = profile();
  std::string name;
  // A name is drawn only when the key is absent, for example "Bear4821", and is then stored, so
  // the guest keeps the same per-user keys on later starts.
  if (p.hasKey(keys::username)) {
    name = p.getString(keys::username);
  } else {
    name = "Bear" + std::to_string(random().range(1, 10000));
    p.setString(keys::username, name);
  }
  p.setString(keys::tempUsername, name);
  p.flush();
}

// The defaults must be in place before LoadLocal reads the record. Loading locally before signing
// in gives the game usable data while the services have yet to answer.
void PlayGamesScript::loadPlayGame() {
  const Profile p = profile();
  if (!p.hasKey(keys::tottleSave)) p.setString(keys::tottleSave, save_record::defaultRecord(world().clock().now()));
  if (!p.hasKey(keys::isFirstTime)) p.setInt(keys::isFirstTime, 1);
  ShowLoading(true);
  LoadLocal();
  SignIn();
}

// Showing acts at once, hiding takes effect a second later, and a later show does not cancel a
// hide already started. In loadPlayGame the hide begins in LoadLocal, so it does not wait for the
// sign-in answer.
void PlayGamesScript::ShowLoading(bool show) {
  if (show) {
    widgets::show(PanelLoading, true);
    widgets::place(PanelLoading, {0.0f, 0.0f}, {0.0f, 0.0f});
    return;
  }
  startRoutine(hideLoadingLater());
}

Routine PlayGamesScript::hideLoadingLater() {
  co_await waitRealSeconds(1.0f);
  widgets::show(PanelLoading, false);
}

void PlayGamesScript::LoadLocal() {
  const Profile p = profile();
  useCloud = false;
  CloudVariables::Highscore = p.getString(keys::tottleSave);
  isDataLoaded = true;
  // Uses up the sign-in request: unless something sets it to 1 again, the next awake takes the
  // guest path.
  if (p.getInt(keys::playGameLogged) == 1) {
    p.setInt(keys::playGameLogged, 0);
    p.flush();
  }
  ShowLoading(false);
}

void PlayGamesScript::SignIn() {
  GameServices* s = services();
  // Without services LoadData is called directly and falls back to the local record, so callers
  // need no case of their own.
  if (!s) {
    LoadData();
    return;
  }
  // The bool in the answer is ignored because LoadData asks the services itself whether the player
  // is signed in.
  s->authenticate(whileAlive(*this, [](PlayGamesScript& self, bool) { self.LoadData(); }));
}

// Both outcomes of a sign-in meet here. Without a session the local record and the guest name are
// used; with one, the saved game is opened for reading, the account's name becomes the user name
// and the leaderboard is read.
void PlayGamesScript::LoadData() {
  GameServices* s = services();
  if (!s || !s->isAuthenticated()) {
    LoadLocal();
    makeGuestName();
    isOnGoogle = false;
    // The player closed the sign-in screen: the menu stops waiting and shows why to sign in,
    // rather than asking again every few seconds.
    if (s && s->signInDeclined()) profile().setInt(keys::waitLogin, 0);
    return;
  }
  openSavedGame(false);
  user = s->userName();
  const Profile p = profile();
  // This switches the per-user keys: a profile taken afterwards reads "Ann_coinAmount" where it
  // read "Bear4821_coinAmount" before.
  if (p.getString(keys::username) != user) p.setString(keys::username, user);
  p.flush();
  // Comes after the name is stored, because scoresArrived finds the player's entry by comparing
  // with it.
  readLeaderboard();
}

// Works in two requests, since the scores carry only player ids: the first reads the page, the
// second loads the users whose names scoresArrived needs.
void PlayGamesScript::readLeaderboard() {
  GameServices* s = services();
  if (!s) return;
  s->loadScores(GameServiceIds::leaderboard_farthest_runner, LeaderboardQuery{},
                whileAlive(*this, [](PlayGamesScript& self, ServiceStatus status, const LeaderboardPage& page) {
                  if (!succeeded(status)) {
                    self.isOnGoogle = false;
                    log(std::string("Leaderboard read failed: ") + toString(status));
                    return;
                  }
                  // Set by the successful read alone, so a page without any scores still counts as
                  // online.
                  self.isOnGoogle = true;
                  std::vector<std::string> ids;
                  for (const auto& score : page.scores) ids.push_back(score.playerId);
                  if (page.playerScore) ids.push_back(page.playerScore->playerId);
                  GameServices* services = self.services();
                  if (!services) return;
                  // The page is captured by copy because the reference belongs to the outer
                  // callback, which may have returned before the users arrive. Their status is not
                  // checked; ids without a user get a placeholder name.
                  services->loadUsers(ids, whileAlive(self, [page](PlayGamesScript& me, ServiceStatus,
                                                                   const std::vector<UserProfile>& users) {
                                        me.scoresArrived(page, users);
                                      }));
                }));
}

void PlayGamesScript::scoresArrived(const LeaderboardPage& page, const std::vector<UserProfile>& users) {
  // The player's own entry counts too when it lies below the page that was read.
  std::vector<LeaderboardScore> scores = page.scores;
  // The entry may then be in the list twice, which only writes the same score and rank again.
  if (page.playerScore) scores.push_back(*page.playerScore);
  for (const LeaderboardScore& score : scores) {
    const UserProfile* found = FindUser(users, score.playerId);
    // An id of 17 without a user becomes "**unk_17**", so one missing user does not stop the
    // search through the rest.
    const std::string name = found ? found->userName : "**unk_" + score.playerId + "**";
    const Profile p = profile();
    if (name != p.getString(keys::username)) continue;
    int value = 0;
    const std::string& text = score.formattedValue;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "1200" passes, while "1,200" stops at the
    // comma and is skipped, as is a value that overflows. A skipped entry leaves the stored score
    // and rank as they were.
    if (ec != std::errc() || end != text.data() + text.size()) {
      log("Leaderboard score is not a whole number: " + text);
      continue;
    }
    p.setUserInt(suffix::multiScore, value);
    cloudScore = value;
    p.setUserInt(suffix::globalRank, score.rank);
    p.flush();
  }
}

// The result points into users, so it is valid only while that vector lives unchanged; null means
// no such id.
const UserProfile* PlayGamesScript::FindUser(const std::vector<UserProfile>& users, const std::string& userid) {
  for (const UserProfile& u : users)
    if (u.id == userid) return &u;
  return nullptr;
}

bool PlayGamesScript::isSignedIn() const { return isOnGoogle; }

// Asks the services at this moment, whereas isOnGoogle keeps the outcome of the last sign-in or
// leaderboard read.
bool PlayGamesScript::authenticated() const {
  GameServices* s = services();
  return s && s->isAuthenticated();
}

// ---- Static calls for buttons: reports only while signed in, results only logged ----------

namespace {

// Passes no world, so only the script set on this thread is found. Null covers no script, no
// services and no session alike, and the calls below then do nothing.
GameServices* signedInServices() {
  PlayGamesScript* s = PlayGamesScript::Instance();
  if (!s) return nullptr;
  GameServices* services = s->world().service<GameServices>();
  return services && services->isAuthenticated() ? services : nullptr;
}

void logResult(const std::string& what, bool ok) { log(what + (ok ? " reported" : " not reported")); }

}  // namespace

void PlayGamesScript::UnlockAchievement(const std::string& id) {
  // The id is captured by value because the answer may come after the caller's string is gone.
  if (GameServices* s = signedInServices()) s->reportProgress(id, 100.0, [id](bool ok) { logResult(id, ok); });
}

void PlayGamesScript::IncrementAchievement(const std::string& id, int steps) {
  if (GameServices* s = signedInServices()) s->incrementAchievement(id, steps, [id](bool ok) { logResult(id, ok); });
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, int score) {
  if (GameServices* s = signedInServices())
    s->reportScore(score, leaderboardId, [leaderboardId](bool ok) { logResult(leaderboardId, ok); });
}

void PlayGamesScript::ShowAchievementsUI() {
  if (GameServices* s = signedInServices()) s->showAchievementsUI();
}

void PlayGamesScript::ShowLeaderboardsUI() {
  if (GameServices* s = signedInServices()) s->showLeaderboardsUI();
}

}  // namespace tb
