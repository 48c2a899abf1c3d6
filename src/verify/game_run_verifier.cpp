/*
 * Turns a recording and a claimed score into a verdict, with the checks that need no replay first.
 * Unverifiable means no judgement was reached, because of another version or a passed deadline;
 * Refused means the recording or the score failed. Verdicts given before the replay ends carry 0
 * as the distance, later ones the metres reached.
 */
#include "verify/game_run_verifier.h"

#include <cmath>

#include "platform/core/log.h"
#include "verify/run_simulation.h"

namespace tb::verify {

using services::RunVerdict;

RunVerdict GameRunVerifier::verify(const std::vector<std::uint8_t>& bytes, std::int64_t claimedScore,
                                   std::chrono::steady_clock::time_point deadline) {
  replay::Decoded decoded = replay::decode(bytes, kGameVersion);
  if (!decoded.recording)
    return {decoded.otherVersion ? RunVerdict::Kind::Unverifiable : RunVerdict::Kind::Refused, decoded.error, 0};
  if (decoded.recording->outcome.runStartTime < 0.0f)
    return {RunVerdict::Kind::Refused, "the recording holds no run: it never left its start point", 0};

  const LogSilence quiet;  // the game's lines are no server's business
  RunSimulation simulation(std::move(*decoded.recording));
  simulation.begin();
  replay::RunReplayer& player = simulation.player();
  // The clock is read only when the frame index is a multiple of 256, so the replay can overrun
  // the deadline by some frames.
  while (player.nextFrame(simulation.world()))
    if (player.frameIndex() % 256 == 0 && std::chrono::steady_clock::now() > deadline)
      return {RunVerdict::Kind::Unverifiable,
              "the check ran out of time after " + std::to_string(player.frameIndex()) + " of " +
                  std::to_string(player.recording().frames.size()) + " frames",
              0};
  // Rounded up: a replay of 812.3 m counts as 813, so a claim of 813 or less passes and 814 is
  // refused.
  const auto reached = static_cast<std::int64_t>(std::ceil(player.outcome().distance));
  if (!player.matches()) return {RunVerdict::Kind::Refused, "the run does not replay as it was recorded", reached};
  if (claimedScore > reached)
    return {
        RunVerdict::Kind::Refused,
        "the run reaches " + std::to_string(reached) + " m, not the " + std::to_string(claimedScore) + " m reported",
        reached};
  return {RunVerdict::Kind::Verified, "", reached};
}

}  // namespace tb::verify
