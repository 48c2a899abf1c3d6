/*
 * Keeps saved games, leaderboards and achievements in memory and answers as an online service
 * would. Requests hand their answers to post(), so callbacks run later from the main-thread queue
 * and not inside the call, while the scenario's setters change the state at once. Saved games
 * carry a version that grows with each write; a commit made with an outdated version becomes a
 * second, unmerged one that a later open has to settle. Reports are logged whether or not the
 * player is signed in, but they change scores and achievements just for a signed-in player.
 */
#include "platform/services/recording_game_services.h"

#include <algorithm>
#include <utility>

namespace tb {

RecordingGameServices::RecordingGameServices(MainThreadQueue& queue) : poster_(queue) {}

void RecordingGameServices::setSignedIn(bool signedIn) { signedIn_ = signedIn; }

// Scores already stored stay under the old id, so set the player before reporting any.
void RecordingGameServices::setPlayer(std::string id, std::string name) {
  id_ = std::move(id);
  name_ = std::move(name);
}

void RecordingGameServices::setStoredData(const std::string& name, const Bytes& data) {
  Slot& slot = saves_[name];
  // Numbers start at 1, because version 0 marks a slot that was never written. An unmerged version
  // waiting in the slot stays there.
  slot.stored = Version{nextVersion(slot), data, tick()};
}

void RecordingGameServices::setEntry(const std::string& leaderboardId, const std::string& name, std::int64_t value,
                                     int rank) {
  // The player's own name maps to the player's id, so the entry can become playerScore in
  // loadScores; another name such as "Ghost" gets the made-up id "player-Ghost".
  const std::string id = name == name_ ? id_ : "player-" + name;
  names_[id] = name;
  auto& list = entries_[leaderboardId];
  // One entry per player and board: setting it again replaces the old one and moves it to the end
  // of the list.
  std::erase_if(list, [&](const Entry& e) { return e.playerId == id; });
  list.push_back({id, value, rank});
}

int RecordingGameServices::commits(const std::string& name) const {
  auto it = saves_.find(name);
  return it == saves_.end() ? 0 : it->second.commits;
}

int RecordingGameServices::incrementSteps(const std::string& id) const {
  double sum = 0;
  // Reads the log, so increments sent while signed out, or with zero or negative steps, are summed
  // here although achievements_ ignores them.
  for (const Report& r : reports_)
    if (r.kind == ReportKind::Increment && r.id == id) sum += r.value;
  return static_cast<int>(sum);
}

void RecordingGameServices::injectConflict(const std::string& name, const Bytes& data) {
  Slot& slot = saves_[name];
  // The stored version stays as it is, and both now wait for a choice. An earlier unmerged version
  // is overwritten, since a slot holds one at most.
  slot.unmerged = Version{nextVersion(slot), data, tick()};
}

void RecordingGameServices::addRemoteScore(const std::string& leaderboardId, const std::string& playerId,
                                           const std::string& name, std::int64_t value) {
  auto& best = scores_[leaderboardId];
  auto it = best.find(playerId);
  // A lower or equal score leaves the best one standing, but the name below is updated either way.
  if (it == best.end() || it->second < value) best[playerId] = value;
  names_[playerId] = name;
}

void RecordingGameServices::markVerified(const std::string& leaderboardId, const std::string& playerId) {
  // The mark belongs to the player and the board, not to a score, so it stays when a higher score
  // arrives.
  verified_.insert({leaderboardId, playerId});
}

int RecordingGameServices::reports(const std::string& id) const {
  // Counts reports of whatever kind under this id, including those sent while signed out.
  return static_cast<int>(std::count_if(reports_.begin(), reports_.end(), [&](const Report& r) { return r.id == id; }));
}

int RecordingGameServices::screensShown(GameServicesScreen screen) const {
  auto it = screens_.find(screen);
  return it == screens_.end() ? 0 : it->second;
}

std::optional<Bytes> RecordingGameServices::storedData(const std::string& savedGameName) const {
  auto it = saves_.find(savedGameName);
  // Opening a game creates its slot with version 0, so a slot alone does not mean data was saved.
  // Stored empty bytes still come back as a value.
  if (it == saves_.end() || it->second.stored.version == 0) return std::nullopt;
  return it->second.stored.data;
}

void RecordingGameServices::authenticate(AuthenticateCallback callback) {
  post([this, callback = std::move(callback)] {
    // Sign-in state is read when the task runs, so a setSignedIn() made after the request but
    // before the drain decides the answer. A later successful request clears the declined flag.
    declined_ = !signedIn_ && declines_;
    if (callback) callback(signedIn_);
  });
}

void RecordingGameServices::registerAccount(const std::string& name, const std::string& password,
                                            AccountCallback callback) {
  // No accounts are kept: registering follows the same path as signing in, and a name can be used
  // again.
  signIn(name, password, std::move(callback));
}

void RecordingGameServices::signIn(const std::string& name, const std::string& password, AccountCallback callback) {
  AccountResult result;
  // A refused attempt leaves the current name and sign-in state untouched.
  if (name.empty() || password.empty()) {
    result = {ServiceStatus::Refused, "invalid_request", "name and password are required"};
  } else {
    result.status = ServiceStatus::Success;
    name_ = name;
    // Takes effect before the callback is delivered. The id stays the same, so signing in under
    // another name keeps the same scores.
    signedIn_ = true;
  }
  post([callback = std::move(callback), result] {
    if (callback) callback(result);
  });
}

void RecordingGameServices::signOut() { signedIn_ = false; }

void RecordingGameServices::openSavedGame(const std::string& name, SavedGameConflictCallback onConflict,
                                          SavedGameOpenedCallback onOpened) {
  post([this, name, onConflict = std::move(onConflict), onOpened = std::move(onOpened)]() mutable {
    if (!signedIn_ || openFails_) {
      // Being signed out takes precedence over the network error set by setOpenFails().
      if (onOpened) onOpened(signedIn_ ? ServiceStatus::NetworkError : ServiceStatus::NotAuthenticated, SavedGame{});
      return;
    }
    // A name not seen before gets an empty slot and opens successfully at version 0, which the
    // first commit then matches.
    Slot& slot = saves_[name];
    if (!slot.unmerged) {
      if (onOpened) onOpened(ServiceStatus::Success, current(name));
      return;
    }
    if (!onConflict) {
      // With nobody to ask, the stored version wins and the unmerged one is dropped.
      resolve(name, current(name), std::move(onOpened));
      return;
    }
    const SavedGame unmerged{name, slot.unmerged->version, slot.unmerged->modifiedMs};
    // Both ways out of the conflict, choosing a version or giving up, have to reach the same
    // callback, so the two functions share it.
    auto shared = std::make_shared<SavedGameOpenedCallback>(std::move(onOpened));
    SavedGameResolver resolver(
        poster_.guard([this, name, shared](const SavedGame& chosen) { resolve(name, chosen, std::move(*shared)); }),
        poster_.guard([this, shared] {
          // Giving up leaves the unmerged version in the slot, so the next open reports the
          // conflict again.
          post([shared] {
            if (*shared) (*shared)(ServiceStatus::Conflict, SavedGame{});
          });
        }));
    onConflict(std::move(resolver), current(name), slot.stored.data, unmerged, slot.unmerged->data);
  });
}

// Called from the resolver, inside the game's conflict callback: the answer goes through the queue.
void RecordingGameServices::resolve(const std::string& name, const SavedGame& chosen,
                                    SavedGameOpenedCallback onOpened) {
  Slot& slot = saves_[name];
  ServiceStatus status = ServiceStatus::Refused;
  // Just the two versions now in the slot are accepted. Once a conflict is settled the unmerged
  // one is gone, so a second answer is refused.
  if (slot.unmerged && (chosen.version == slot.stored.version || chosen.version == slot.unmerged->version)) {
    // The winning bytes are copied out first, because the next two lines overwrite one source and
    // clear the other.
    Bytes winner = chosen.version == slot.unmerged->version ? slot.unmerged->data : slot.stored.data;
    // The winner gets a new number: with 1 stored and 2 unmerged, choosing 2 stores its data as
    // version 3. A commit through a handle to 1 or 2 then conflicts.
    slot.stored = Version{nextVersion(slot), std::move(winner), tick()};
    slot.unmerged.reset();
    status = ServiceStatus::Success;
  }
  // The handle is built now, so it names the version this choice produced even if the slot changes
  // before the callback runs.
  post([onOpened = std::move(onOpened), status, game = succeeded(status) ? current(name) : SavedGame{}] {
    if (onOpened) onOpened(status, game);
  });
}

SavedGame RecordingGameServices::current(const std::string& name) const {
  auto it = saves_.find(name);
  if (it == saves_.end()) return SavedGame{name, 0, 0};
  return SavedGame{name, it->second.stored.version, it->second.stored.modifiedMs};
}

void RecordingGameServices::readSavedGame(const SavedGame& game, SavedGameReadCallback callback) {
  post([this, game, callback = std::move(callback)] {
    auto it = saves_.find(game.name);
    // A handle reads just the version it was opened at. Once another write has replaced that
    // version, the answer is Conflict with no bytes; being signed out gives the same answer.
    const bool current = signedIn_ && it != saves_.end() && it->second.stored.version == game.version;
    if (callback)
      callback(current ? ServiceStatus::Success : ServiceStatus::Conflict, current ? it->second.stored.data : Bytes{});
  });
}

void RecordingGameServices::commitSavedGame(const SavedGame& game, const Bytes& data,
                                            SavedGameWrittenCallback callback) {
  post([this, game, data, callback = std::move(callback)] {
    // An empty name, as in the blank handle that a failed open passes on, is turned away before it
    // can create a slot.
    if (!signedIn_ || game.name.empty()) {
      if (callback) callback(ServiceStatus::NotAuthenticated, game);
      return;
    }
    Slot& slot = saves_[game.name];
    // As on the server: a write over a version that is no longer stored is kept as unmerged.
    if (game.version != slot.stored.version) {
      // The stored data is left alone and the commit is not counted. This replaces an unmerged
      // version already waiting.
      slot.unmerged = Version{nextVersion(slot), data, tick()};
      if (callback) callback(ServiceStatus::Conflict, game);
      return;
    }
    slot.stored = Version{nextVersion(slot), data, tick()};
    ++slot.commits;
    // The caller needs this new handle for its next write: a commit at version 0 stores version 1,
    // and using the version 0 handle again would conflict.
    if (callback) callback(ServiceStatus::Success, SavedGame{game.name, slot.stored.version, slot.stored.modifiedMs});
  });
}

void RecordingGameServices::loadRunAbove(const std::string& leaderboardId, RivalRunCallback callback) {
  (void)leaderboardId;
  post([this, callback = std::move(callback)] {
    if (!callback) return;
    if (!signedIn_ || scoresFail_) {
      callback(signedIn_ ? ServiceStatus::NetworkError : ServiceStatus::NotAuthenticated, std::nullopt);
      return;
    }
    // Having no run set is still a success, with an empty result.
    callback(ServiceStatus::Success, runAbove_);
  });
}

void RecordingGameServices::loadScores(const std::string& leaderboardId, const LeaderboardQuery& query,
                                       ScoresCallback callback) {
  post([this, leaderboardId, query, callback = std::move(callback)] {
    LeaderboardPage page;
    if (!signedIn_ || scoresFail_) {
      if (callback) callback(signedIn_ ? ServiceStatus::NetworkError : ServiceStatus::NotAuthenticated, page);
      return;
    }
    // Entries set by hand stand as given, ranks included.
    if (auto hand = entries_.find(leaderboardId); hand != entries_.end() && !hand->second.empty()) {
      // These entries replace the reported scores for this board, and the query's offset and count
      // are not applied.
      for (const Entry& e : hand->second) {
        page.scores.push_back({e.playerId, e.value, std::to_string(e.value), e.rank});
        if (e.playerId == id_) page.playerScore = page.scores.back();
      }
      page.total = static_cast<int>(page.scores.size());
      if (callback) callback(ServiceStatus::Success, page);
      return;
    }
    std::vector<std::pair<std::string, std::int64_t>> sorted(scores_[leaderboardId].begin(),
                                                             scores_[leaderboardId].end());
    // The copy starts in player id order, and a stable sort keeps that order among equal scores,
    // so the results are repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<LeaderboardScore> ranked;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      // Equal scores share a rank and the next one skips ahead: 50, 40, 40, 30 rank 1, 2, 2, 4.
      const int rank = i > 0 && sorted[i].second == sorted[i - 1].second ? ranked.back().rank : static_cast<int>(i) + 1;
      ranked.push_back({sorted[i].first, sorted[i].second, std::to_string(sorted[i].second), rank,
                        verified_.count({leaderboardId, sorted[i].first}) > 0});
      // Taken from the full ranking, so the player's own score is reported even when it falls
      // outside the requested page.
      if (sorted[i].first == id_) page.playerScore = ranked.back();
    }
    page.total = static_cast<int>(ranked.size());
    // Negative offsets and counts are treated as 0. With five scores, offset 3 and count 10 give
    // the last two, while total stays 5.
    const std::size_t from = static_cast<std::size_t>(std::max(0, query.offset));
    for (std::size_t i = from; i < ranked.size() && i < from + static_cast<std::size_t>(std::max(0, query.count)); ++i)
      page.scores.push_back(ranked[i]);
    if (callback) callback(ServiceStatus::Success, page);
  });
}

void RecordingGameServices::loadUsers(const std::vector<std::string>& ids, UsersCallback callback) {
  post([this, ids, callback = std::move(callback)] {
    std::vector<UserProfile> users;
    for (const auto& id : ids) {
      // The player's own id is checked first, so the current name wins over one recorded with an
      // older score. Unknown ids are left out, so the result can be shorter than the request.
      if (id == id_)
        users.push_back({id_, name_});
      else if (auto it = names_.find(id); it != names_.end())
        users.push_back({id, it->second});
    }
    if (callback) callback(signedIn_ ? ServiceStatus::Success : ServiceStatus::NotAuthenticated, users);
  });
}

void RecordingGameServices::reportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) {
  // Shares the best-score rule with other players' scores; a score sent while signed out reaches
  // just the log.
  if (signedIn_) addRemoteScore(leaderboardId, id_, name_, score);
  record(ReportKind::Score, leaderboardId, static_cast<double>(score), std::move(callback));
}

void RecordingGameServices::reportProgress(const std::string& achievementId, double progress, ReportCallback callback) {
  if (signedIn_) {
    auto& a = achievements_[achievementId];
    // Progress does not go back: reporting 100 and then 40 leaves 100.
    a.progress = std::max(a.progress, progress);
  }
  record(ReportKind::Progress, achievementId, progress, std::move(callback));
}

void RecordingGameServices::incrementAchievement(const std::string& achievementId, int steps, ReportCallback callback) {
  if (signedIn_ && steps > 0) achievements_[achievementId].steps += steps;
  record(ReportKind::Increment, achievementId, steps, std::move(callback));
}

void RecordingGameServices::record(ReportKind kind, const std::string& id, double value, ReportCallback callback) {
  // The log entry is made at once, so checks can count it before the queue drains. The callback
  // also gets the sign-in state from this moment, even if the player signs out before it runs.
  reports_.push_back({kind, id, value, signedIn_});
  post([ok = signedIn_, callback = std::move(callback)] {
    if (callback) callback(ok);
  });
}

void RecordingGameServices::loadAchievements(AchievementsCallback callback) {
  post([this, callback = std::move(callback)] {
    std::vector<AchievementState> list;
    // The last field depends on reported progress reaching 100; increments add steps but do not
    // set it.
    for (const auto& [id, a] : achievements_) list.push_back({id, a.steps > 0, a.steps, 0, a.progress >= 100.0});
    if (callback) callback(signedIn_ ? ServiceStatus::Success : ServiceStatus::NotAuthenticated, list);
  });
}

void RecordingGameServices::showScreen(GameServicesScreen screen) {
  ++screens_[screen];
  // The handler runs inside the call, not through the queue, and the screen is counted even when
  // no handler is set.
  if (screenHandler_) screenHandler_(screen);
}

void RecordingGameServices::showAchievementsUI() { showScreen(GameServicesScreen::Achievements); }
void RecordingGameServices::showLeaderboardsUI() { showScreen(GameServicesScreen::Leaderboards); }

}  // namespace tb
