/*
 * Condenses the live run into an outcome, a digest and a sampled track. begin() takes the
 * baselines; afterFrame() must then be called once per frame in order, because events are found by
 * comparing with the flags of the previous call. The digest depends on the order of the mix()
 * calls.
 */
#include "replay/run_watch.h"

#include <cstring>

#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/run_controller.h"
#include "run/run_session.h"

namespace tb::replay {

namespace {

template <class T>
void mix(std::uint64_t& h, const T& value) {
  // Raw bytes are hashed, so floats differing in their last bit count as different.
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
}

}  // namespace

void RunWatch::begin(World& world) {
  *this = RunWatch();
  outcome_.digest = 14695981039346656037ull;
  startTime_ = world.time().time;
  coinsAtStart_ = Profile::current(world).userInt(suffix::coinAmount);
}

void RunWatch::afterFrame(World& world, std::int32_t frameIndex) {
  const RunSession* session = RunSession::of(world);
  RunController* tc = session ? session->localRunner() : nullptr;  // either form of the controller
  std::uint64_t& h = outcome_.digest;
  mix(h, frameIndex);
  mix(h, world.time().time);
  mix(h, world.random().drawDigest());
  if (!tc) return;
  mix(h, tc->transform().position());
  mix(h, tc->distance);
  mix(h, tc->slipTime);
  if (tc->inBattleState()) sawBattle_ = true;
  const float elapsed = static_cast<float>(world.time().time - startTime_);
  // Negative means not set yet, so just the first running frame is recorded.
  if (outcome_.runStartTime < 0.0f && tc->phase() == RunPhase::Running) outcome_.runStartTime = elapsed;
  outcome_.distance = tc->distance;
  outcome_.coins = Profile::current(world).userInt(suffix::coinAmount) - coinsAtStart_;
  const bool down = tc->slipTime > 0;
  // Down from frame 10 and up at 13 gives fallFrame 10 and one revive; a later fall overwrites the
  // frame.
  if (down && !fallen_) outcome_.fallFrame = frameIndex;
  if (!down && fallen_) ++outcome_.revives;
  fallen_ = down;
  if (tc->isJumping && !jumping_) ++outcome_.jumps;
  jumping_ = tc->isJumping;
  if (tc->Supersonic && !boosting_) ++outcome_.boosts;
  boosting_ = tc->Supersonic;
  if (track_.empty() || elapsed >= track_.back().time + kTrackInterval)
    track_.push_back({elapsed, tc->transform().position()});
}

}  // namespace tb::replay
