#pragma once
// Remembered yes/no ray answers. Still animals ask the same short ray of an unchanged world
// every frame; an answer is kept with the generation of the broadphase changes it was last
// checked at and the colliders the ray's broadphase pass offered, each with whether the query's
// filter took it. It holds while nothing was marked along the ray since and every one of those
// colliders still gets the same answer from the filter (layers, trigger flags and destruction
// are read live, not marked). A fixed table: a new ray takes the place of the old one that
// hashes to the same entry.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

#include "platform/core/layers.h"
#include "platform/physics/broadphase_changes.h"

namespace tb {

struct RayKey {
  std::array<std::uint32_t, 6> ends{};  // the bits of the ray's two end points
  LayerMask mask = 0;
  bool triggers = false;

  RayKey() = default;
  RayKey(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers);
  bool operator==(const RayKey&) const = default;
};

struct RayAnswer {
  struct Candidate {
    int slot = 0;
    bool accepted = false;
  };
  // A ray that meets more colliders than this is not remembered.
  static constexpr std::size_t kMaxCandidates = 8;

  bool used = false;
  RayKey key;
  bool hit = false;
  BroadphaseChanges::Generation checkedAt = 0;
  BroadphaseChanges::Cells cells;  // where the ray runs
  std::uint8_t candidateCount = 0;
  std::array<Candidate, kMaxCandidates> candidates{};
};

class RayAnswers {
 public:
  static constexpr int kEntryBits = 10;

  // The answer remembered for this key, or null.
  RayAnswer* find(const RayKey& key);
  // The entry this key is kept in, emptied (whatever it held is forgotten).
  RayAnswer& replace(const RayKey& key);

  std::uint64_t remembered = 0;  // answers given from memory

 private:
  static std::size_t indexOf(const RayKey& key);
  std::array<RayAnswer, std::size_t{1} << kEntryBits> entries_{};
};

}  // namespace tb
