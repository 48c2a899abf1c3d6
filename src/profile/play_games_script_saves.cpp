// PlayGamesScript: the saved-game steps, the choosing rules, and building and keeping the record.
#include <tuple>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "profile/cloud_variables.h"
#include "profile/play_games_script.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "profile/save_record.h"
#include "shop/equipment_catalogue.h"

namespace tb {

namespace {

std::string textOf(const Bytes& data) { return std::string(data.begin(), data.end()); }

// Both records belong to one player and differ in what they hold (fields 2 to 17), and the
// local one is more than the default record.
bool heldOtherProgress(const std::string& local, const std::string& cloud) {
  std::string why;
  const auto l = save_record::parse(local, why), c = save_record::parse(cloud, why);
  // A record that does not parse, or one of another user, counts as no difference, so the player
  // is not offered a choice between copies.
  if (!l || !c || l->userName != c->userName) return false;
  const auto progress = [](const save_record::Fields& f) {
    return std::tuple(f.multiScore, f.skin, f.coins, f.hat, f.bag, f.plester, f.vitamin, f.jamu, f.records);
  };
  const save_record::Fields empty{};
  // The second test keeps an untouched record out: a local copy with default values against a
  // cloud copy with 500 coins gives false, as nothing would be lost.
  return progress(*l) != progress(*c) && progress(*l) != progress(empty);
}
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

std::string PlayGamesScript::GameDataToString() const { return CloudVariables::Highscore; }

void PlayGamesScript::openSavedGame(bool forSaving) {
  isSaving = forSaving;
  GameServices* s = services();
  if (!s) {
    // Without services the failed answer is supplied here, so the caller still ends in the normal
    // fallback: SaveLocal for a write, LoadLocal for a read.
    OnSavedGameOpened(forSaving, ServiceStatus::NotAuthenticated, SavedGame{});
    return;
  }
  const Ref<PlayGamesScript> self(this);
  s->openSavedGame(
      SAVE_NAME,
      [self](SavedGameResolver resolver, const SavedGame& original, const Bytes& originalData,
             const SavedGame& unmerged, const Bytes& unmergedData) {
        // Gone meanwhile: dropping the resolver ends the open as a conflict.
        if (PlayGamesScript* me = self.get())
          me->ResolveConflict(resolver, original, originalData, unmerged, unmergedData);
      },
      // The purpose travels with the open: a write started during a read still ends in writing.
      [self, forSaving](ServiceStatus status, const SavedGame& game) {
        if (PlayGamesScript* me = self.get()) me->OnSavedGameOpened(forSaving, status, game);
      });
}

void PlayGamesScript::ResolveConflict(const SavedGameResolver& resolver, const SavedGame& original,
                                      const Bytes& originalData, const SavedGame& unmerged, const Bytes& unmergedData) {
  // An empty version has no date to compare, so the one with content wins. When both are empty the
  // stored one is kept.
  if (originalData.empty() || unmergedData.empty()) {
    resolver.chooseMetadata(originalData.empty() && !unmergedData.empty() ? unmerged : original);
    return;
  }
  LocalDateTime storedDate, unmergedDate;
  int ignored = 0;
  // Only the dates decide; the scores are read along with them and ignored. With 10:00 stored and
  // 10:05 unmerged, the unmerged version wins even if its score is lower.
  const bool storedOk = save_record::parseDateAndScore(textOf(originalData), storedDate, ignored);
  const bool unmergedOk = save_record::parseDateAndScore(textOf(unmergedData), unmergedDate, ignored);
  // A version whose date does not parse never wins over one that does; equal dates keep the
  // stored version.
  const bool unmergedWins =
      unmergedOk && (!storedOk || WallClock::fromDateTime(unmergedDate) > WallClock::fromDateTime(storedDate));
  if (!storedOk || !unmergedOk) log("Saved game conflict: a version without a readable date");
  resolver.chooseMetadata(unmergedWins ? unmerged : original);
}

void PlayGamesScript::OnSavedGameOpened(bool forSaving, ServiceStatus status, const SavedGame& game) {
  if (succeeded(status)) {
    // Set as soon as the open succeeds, before the contents are read. LoadLocal sets it as well,
    // so it does not tell which copy is in use.
    isDataLoaded = true;
    if (forSaving)
      SaveGame(game);
    else
      LoadGame(game);
    return;
  }
  log(std::string("Saved game not opened: ") + toString(status));
  if (forSaving)
    SaveLocal();
  else
    LoadLocal();
}

void PlayGamesScript::LoadGame(const SavedGame& game) {
  GameServices* s = services();
  if (!s) return;
  const Ref<PlayGamesScript> self(this);
  s->readSavedGame(game, [self](ServiceStatus status, const Bytes& data) {
    if (PlayGamesScript* me = self.get()) me->OnSavedGameDataRead(status, data);
  });
}

void PlayGamesScript::OnSavedGameDataRead(ServiceStatus status, const Bytes& data) {
  // After a failed read the local record stays in force and IsFirstTime is unchanged, so a later
  // successful read can still count as the first.
  if (!succeeded(status)) {
    log(std::string("Saved game not read: ") + toString(status));
    return;
  }
  if (data.empty()) {
    // A new account: no cloud record yet, the local one stays in force.
    isFirstLoadCloud = true;
    return;
  }
  StringToGameData(textOf(data), profile().getString(keys::tottleSave));
}

void PlayGamesScript::StringToGameData(const std::string& cloudData, const std::string& localData) {
  std::string why;
  // The cloud text must parse as a whole before any state changes, so a damaged record cannot
  // displace the local one.
  if (!save_record::parse(cloudData, why)) {
    log("Cloud save record not applied: " + why);
    return;
  }
  LocalDateTime cloudDate, localDate;
  int cloudScoreField = 0, localScore = 0;
  save_record::parseDateAndScore(cloudData, cloudDate, cloudScoreField);
  if (!save_record::parseDateAndScore(localData, localDate, localScore)) {
    log("Cloud save record not applied: the local record has no readable date and score");
    return;
  }
  useCloud = true;
  const Profile p = profile();
  if (p.getInt(keys::isFirstTime) == 1) {
    // The local text is set aside before the cloud record overwrites it in the store, otherwise
    // the player's choice would have nothing to return to.
    if (heldOtherProgress(localData, cloudData)) localBeforeCloud = localData;
    p.setInt(keys::isFirstTime, 0);
    rawData = cloudData;
    p.setString(keys::tottleSave, cloudData);
    CloudVariables::Highscore = cloudData;
  } else if (cloudScoreField < localScore && WallClock::fromDateTime(localDate) > WallClock::fromDateTime(cloudDate)) {
    // The local record wins only with both a higher score and a later date. Local 500 from today
    // beats cloud 400 from yesterday and is uploaded; local 500 with the older date loses, and so
    // does an equal score. Highscore must be set before SaveData, which sends whatever it holds.
    CloudVariables::Highscore = localData;
    SaveData();
  } else {
    CloudVariables::Highscore = cloudData;
  }
  isCloudDataLoaded = true;
}

void PlayGamesScript::SaveGame(const SavedGame& game) {
  // The record is taken when the open has been answered, not when the save was asked for, so a
  // change made in between is included. The local copy is written first and stays even if the
  // commit fails.
  const std::string record = CloudVariables::Highscore;
  profile().setString(keys::tottleSave, record);
  GameServices* s = services();
  if (!s) return;
  const Ref<PlayGamesScript> self(this);
  s->commitSavedGame(game, bytesOf(record), [self](ServiceStatus status, const SavedGame& written) {
    if (PlayGamesScript* me = self.get()) me->OnSavedGameDataWritten(status, written);
  });
}

void PlayGamesScript::OnSavedGameDataWritten(ServiceStatus status, const SavedGame&) {
  if (!succeeded(status)) log(std::string("Saved game not written: ") + toString(status));
}

void PlayGamesScript::SaveDataAll() {
  const Profile p = profile();
  const std::string record = save_record::build(p, catalogue::itemNames(world()), material, world().clock().now());
  p.setUserString(suffix::datesave, now());
  // Set before either SaveData below, since the record is passed on through this shared variable.
  // That is how a script other than the instance can build the record and let the instance store
  // it.
  CloudVariables::Highscore = record;
  if (PlayGamesScript* keeper = Instance(&world()))
    keeper->SaveData();
  else
    SaveData();
}

void PlayGamesScript::SaveData() {
  // Asks for the sign-in itself and not isSignedIn, so a failed leaderboard read does not stop
  // uploads.
  if (!authenticated()) {
    SaveLocal();
    return;
  }
  openSavedGame(true);
}

void PlayGamesScript::SaveLocal() { profile().setString(keys::tottleSave, CloudVariables::Highscore); }

}  // namespace tb
