#pragma once
// Remembered yes/no ray answers. Still animals ask the same short ray of an unchanged world
// every frame; an answer is kept with the generation of the broadphase changes it was last
// checked at and the colliders the ray's broadphase pass offered, each with whether the query's
// filter took it. It holds while nothing was marked along the ray since and every one of those
// colliders still gets the same answer from the filter (layers, trigger flags and destruction
// are read live, not marked). A fixed table of small sets: a new ray takes the place of the
// answer used longest ago among the few that share its set, so a handful of rays that happen
// to hash alike do not keep pushing each other out.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/core/layers.h"
#include "platform/physics/broadphase_changes.h"

namespace tb {

struct RayKey {
  std::array<std::uint32_t, 6> ends{};  // the bits of the ray's two end points
  LayerMask mask = 0;
  bool triggers = false;

  RayKey() = default;
  RayKey(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers) : mask(mask), triggers(triggers) {
    static_assert(sizeof(btScalar) == sizeof(std::uint32_t));
    std::memcpy(ends.data(), from.m_floats, 3 * sizeof(btScalar));
    std::memcpy(ends.data() + 3, to.m_floats, 3 * sizeof(btScalar));
  }
  bool operator==(const RayKey& o) const {
    return std::memcmp(ends.data(), o.ends.data(), sizeof ends) == 0 && mask == o.mask && triggers == o.triggers;
  }
};

struct RayAnswer {
  struct Candidate {
    int slot = 0;
    bool accepted = false;
  };
  // A ray that meets more colliders than this is not remembered.
  static constexpr std::size_t kMaxCandidates = 8;

  bool hit = false;
  BroadphaseChanges::Generation checkedAt = 0;
  BroadphaseChanges::Cells cells;  // where the ray runs
  std::uint8_t candidateCount = 0;
  std::array<Candidate, kMaxCandidates> candidates{};
};

class RayAnswers {
 public:
  static constexpr int kSetBits = 8;
  static constexpr std::size_t kWays = 4;

  // The answer remembered for this key, or null.
  RayAnswer* find(const RayKey& key) {
    Set& set = sets_[setOf(key)];
    for (std::size_t i = 0; i < kWays; ++i) {
      if (set.lastUsed[i] != 0 && set.keys[i] == key) {
        set.lastUsed[i] = ++clock_;
        return &set.answers[i];
      }
    }
    return nullptr;
  }
  // An answer for this key, emptied: its own, a free one, or the one used longest ago.
  RayAnswer& replace(const RayKey& key);
  void forget(const RayKey& key);

  std::uint64_t remembered = 0;  // answers given from memory

 private:
  static std::size_t setOf(const RayKey& key) {
    const auto word = [&](std::size_t i) {
      return std::uint64_t{key.ends[2 * i]} | std::uint64_t{key.ends[2 * i + 1]} << 32;
    };
    std::uint64_t h = word(0) * 0x9e3779b97f4a7c15ull ^ word(1) * 0xc2b2ae3d27d4eb4full ^
                      word(2) * 0x165667b19e3779f9ull ^ (std::uint64_t{key.mask} << 1 | key.triggers);
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return static_cast<std::size_t>(h >> (64 - kSetBits));
  }
  // The keys first: a look-up reads a set's keys and, only on a match, one answer.
  struct Set {
    std::array<RayKey, kWays> keys{};
    std::array<std::uint64_t, kWays> lastUsed{};  // 0: free
    std::array<RayAnswer, kWays> answers{};
  };
  std::array<Set, std::size_t{1} << kSetBits> sets_{};
  std::uint64_t clock_ = 0;
};

}  // namespace tb
