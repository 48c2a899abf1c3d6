#pragma once
// How writes change a saved game. A write states the version it read: over the stored version
// it becomes the new stored version; over any other it lost a race and is kept as the
// unmerged version (replacing an older one), so nothing a player wrote is dropped unseen.
#include <cstdint>
#include <string>

#include "server/services/storage.h"

namespace tb::services {

enum class CommitOutcome { Committed, Conflict };

CommitOutcome applyCommit(SaveSlot& slot, std::int64_t baseVersion, const std::string& data, std::int64_t nowMs);

// The player chose one of the two versions they were shown. False (nothing changed) when the
// slot no longer holds exactly those two versions.
bool applyResolution(SaveSlot& slot, std::int64_t storedVersion, std::int64_t unmergedVersion, bool keepUnmerged,
                     std::int64_t nowMs);

}  // namespace tb::services
