#pragma once
// The game-services server's check of a reported run: the recording is read as this build reads
// its own (a file of another version is no fault of the player: unverifiable), replayed in a
// RunSimulation within the deadline, and the score is verified only when the replay runs as
// recorded and reaches it.
#include "server/services/run_verifier.h"

namespace tb::verify {

class GameRunVerifier : public services::RunVerifier {
 public:
  services::RunVerdict verify(const std::vector<std::uint8_t>& recording, std::int64_t claimedScore,
                              std::chrono::steady_clock::time_point deadline) override;
};

}  // namespace tb::verify
