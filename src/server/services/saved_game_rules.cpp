/*
 * Changes a slot in place for a write or a resolution. Both take their version numbers from the
 * slot's one counter, lastVersion, so a resolved save gets a new number too.
 */
#include "server/services/saved_game_rules.h"

#include <utility>

namespace tb::services {

CommitOutcome applyCommit(SaveSlot& slot, std::int64_t baseVersion, const std::string& data, std::int64_t nowMs) {
  // The counter rises on a conflict as well. With version 3 stored and last, two writes based on 3
  // give stored version 4, then unmerged version 5.
  const std::int64_t version = ++slot.lastVersion;
  if (baseVersion == slot.stored.version) {
    slot.stored = SaveVersion{version, data, nowMs};
    return CommitOutcome::Committed;
  }
  slot.unmerged = SaveVersion{version, data, nowMs};
  return CommitOutcome::Conflict;
}

bool applyResolution(SaveSlot& slot, std::int64_t storedVersion, std::int64_t unmergedVersion, bool keepUnmerged,
                     std::int64_t nowMs) {
  // Checked before anything is moved, so a refusal leaves the slot whole.
  if (!slot.unmerged || slot.stored.version != storedVersion || slot.unmerged->version != unmergedVersion) return false;
  std::string winner = keepUnmerged ? std::move(slot.unmerged->data) : std::move(slot.stored.data);
  slot.stored = SaveVersion{++slot.lastVersion, std::move(winner), nowMs};
  slot.unmerged.reset();
  return true;
}

}  // namespace tb::services
