// Saved games: open (with the conflict step), read, commit.
#include "backends/game_services/http_game_services.h"
#include "server/services/tokens.h"

namespace tb {
namespace {

using Json = nlohmann::json;

// A resolution can race another write; after this many fresh opens the open gives up.
constexpr int kMaxOpenAttempts = 3;

}  // namespace

// Fetches the slot and, while it holds two versions, goes through slotArrived and resolveSlot
// until one is left or the open fails. The callbacks are held in shared pointers because several
// closures need them at once, such as both ways out of the resolver. The pointers are always set;
// the functions inside may be empty, so those are tested before a call.
void HttpGameServices::openSavedGame(const std::string& name, SavedGameConflictCallback onConflict,
                                     SavedGameOpenedCallback onOpened) {
  auto opened = std::make_shared<SavedGameOpenedCallback>(std::move(onOpened));
  if (!isPathSafe(name)) {
    toMain([opened] {
      if (*opened) (*opened)(ServiceStatus::Refused, SavedGame{});
    });
    return;
  }
  fetchSlot(name, std::make_shared<SavedGameConflictCallback>(std::move(onConflict)), std::move(opened), 1);
}

// Starts one round of the open. The attempt number is only carried along here; resolveSlot decides
// by it whether another round is allowed.
void HttpGameServices::fetchSlot(const std::string& name, ConflictShared onConflict, OpenedShared onOpened,
                                 int attempt) {
  onWorker([this, name, onConflict = std::move(onConflict), onOpened = std::move(onOpened),
            attempt](ApiConnection& c) mutable {
    const ApiResponse r = c.call("GET", "/v1/saves/" + name);
    SavedGameSlot slot;
    ServiceStatus status = r.serviceStatus();
    if (r.ok() && !parseSlot(r.body, name, slot)) status = ServiceStatus::NetworkError;
    toMain([this, name, status, slot = std::move(slot), onConflict = std::move(onConflict),
            onOpened = std::move(onOpened), attempt]() mutable {
      slotArrived(name, status, std::move(slot), std::move(onConflict), std::move(onOpened), attempt);
    });
  });
}

// Runs on the main thread for a freshly fetched slot and for the result of a resolution alike. A
// failed status ends the open with an empty SavedGame.
void HttpGameServices::slotArrived(const std::string& name, ServiceStatus status, SavedGameSlot slot,
                                   ConflictShared onConflict, OpenedShared onOpened, int attempt) {
  if (!succeeded(status)) {
    if (*onOpened) (*onOpened)(status, SavedGame{});
    return;
  }
  if (!slot.unmerged) {
    // Recorded before the callback runs, so the game can call readSavedGame() with this handle
    // right inside it.
    opened_[name] = slot.stored;
    if (*onOpened) (*onOpened)(ServiceStatus::Success, slot.stored.game);
    return;
  }
  // Without a conflict handler nobody can choose, so the stored version is kept and the unmerged
  // one is given up.
  if (!*onConflict) {
    resolveSlot(name, slot, false, std::move(onConflict), std::move(onOpened), attempt);
    return;
  }
  const SavedGame stored = slot.stored.game;
  const SavedGame unmerged = slot.unmerged->game;
  // The slot is copied into the closure because the choice may come much later, and it has to be
  // checked against the versions that were shown. With stored version 7 and unmerged version 8,
  // choosing 8 keeps the unmerged one, 7 keeps the stored one, and 5 is refused without a request.
  SavedGameResolver resolver(poster_.guard([this, name, slot, onConflict, onOpened, attempt](const SavedGame& chosen) {
    if (chosen.version != slot.stored.game.version && chosen.version != slot.unmerged->game.version) {
      toMain([onOpened] {
        if (*onOpened) (*onOpened)(ServiceStatus::Refused, SavedGame{});
      });
      return;
    }
    resolveSlot(name, slot, chosen.version == slot.unmerged->game.version, onConflict, onOpened, attempt);
  }),
                             poster_.guard([this, onOpened] {
                               // The resolver's way out without a choice: the open ends with
                               // Conflict and nothing is sent, so this client leaves both versions
                               // on the server.
                               toMain([onOpened] {
                                 if (*onOpened) (*onOpened)(ServiceStatus::Conflict, SavedGame{});
                               });
                             }));
  (*onConflict)(std::move(resolver), stored, slot.stored.data, unmerged, slot.unmerged->data);
}

void HttpGameServices::resolveSlot(const std::string& name, const SavedGameSlot& slot, bool keepUnmerged,
                                   ConflictShared onConflict, OpenedShared onOpened, int attempt) {
  // Both versions are named along with the choice, so the server can tell whether the slot still
  // holds the pair that was decided on.
  const Json body = {{"storedVersion", slot.stored.game.version},
                     {"unmergedVersion", slot.unmerged->game.version},
                     {"keep", keepUnmerged ? "unmerged" : "stored"}};
  onWorker([this, name, body, onConflict = std::move(onConflict), onOpened = std::move(onOpened),
            attempt](ApiConnection& c) mutable {
    const ApiResponse r = c.call("POST", "/v1/saves/" + name + "/resolve", &body);
    // A 409 on attempt 1 or 2 starts over with a fresh fetch. On attempt 3 it falls through, and
    // slotArrived ends the open with the failure status.
    if (r.status == 409 && attempt < kMaxOpenAttempts) {
      // Another write landed between showing the versions and choosing: show the new ones.
      toMain([this, name, onConflict = std::move(onConflict), onOpened = std::move(onOpened), attempt]() mutable {
        fetchSlot(name, std::move(onConflict), std::move(onOpened), attempt + 1);
      });
      return;
    }
    SavedGameSlot resolved;
    ServiceStatus status = r.serviceStatus();
    if (r.ok() && !parseSlot(r.body, name, resolved)) status = ServiceStatus::NetworkError;
    toMain([this, name, status, resolved = std::move(resolved), onConflict = std::move(onConflict),
            onOpened = std::move(onOpened), attempt]() mutable {
      // The attempt number is passed on unchanged: only a 409 uses one up. If the resolved slot
      // again holds an unmerged version, slotArrived asks once more.
      slotArrived(name, status, std::move(resolved), std::move(onConflict), std::move(onOpened), attempt);
    });
  });
}

// Sends no request: the data was kept in opened_ when the save was opened or last committed. A
// name that was never opened in this session gets Refused, the same as an outdated version.
void HttpGameServices::readSavedGame(const SavedGame& game, SavedGameReadCallback callback) {
  ServiceStatus status = ServiceStatus::NotAuthenticated;
  Bytes data;
  if (signedIn_) {
    auto it = opened_.find(game.name);
    // Only the version that was opened can be read; an older handle would show stale data.
    if (it != opened_.end() && it->second.game.version == game.version) {
      status = ServiceStatus::Success;
      data = it->second.data;
    } else {
      status = ServiceStatus::Refused;
    }
  }
  toMain([callback = std::move(callback), status, data = std::move(data)] {
    if (callback) callback(status, data);
  });
}

void HttpGameServices::commitSavedGame(const SavedGame& game, const Bytes& data, SavedGameWrittenCallback callback) {
  if (!isPathSafe(game.name)) {
    toMain([callback = std::move(callback), game] {
      if (callback) callback(ServiceStatus::Refused, game);
    });
    return;
  }
  // The base version tells the server which state this write builds on. The bytes go as base64
  // because a JSON string cannot hold arbitrary binary data.
  const Json body = {{"baseVersion", game.version},
                     {"data", services::toBase64(std::string(data.begin(), data.end()))}};
  onWorker([this, game, data, body, callback = std::move(callback)](ApiConnection& c) mutable {
    // Not retried: a repeat of a write that did land would come back as a conflict with itself.
    const ApiResponse r = c.call("PUT", "/v1/saves/" + game.name, &body);
    // Starts as the caller's handle, so a failed write still hands back the name and version it
    // was tried with.
    SavedGame written = game;
    ServiceStatus status = r.serviceStatus();
    if (r.ok() && !parseCommitted(r.body, game.name, written)) status = ServiceStatus::NetworkError;
    toMain([this, status, written, data = std::move(data), callback = std::move(callback)]() mutable {
      // The committed data replaces the opened version, so the new handle can be read without
      // another open. After a commit that moves version 4 to 5, a read with the old handle is
      // refused.
      if (succeeded(status)) opened_[written.name] = SavedGameVersion{written, std::move(data)};
      if (callback) callback(status, written);
    });
  });
}

}  // namespace tb
