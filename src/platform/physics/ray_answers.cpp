#include "platform/physics/ray_answers.h"

#include <cstring>

namespace tb {

RayKey::RayKey(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
    : mask(mask), triggers(triggers) {
  static_assert(sizeof(btScalar) == sizeof(std::uint32_t));
  std::memcpy(ends.data(), from.m_floats, 3 * sizeof(btScalar));
  std::memcpy(ends.data() + 3, to.m_floats, 3 * sizeof(btScalar));
}

std::size_t RayAnswers::indexOf(const RayKey& key) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ key.mask ^ (key.triggers ? 0x5555u : 0u);
  for (const std::uint32_t e : key.ends) h = (h ^ e) * 0x100000001b3ull;
  return static_cast<std::size_t>((h ^ (h >> 29)) & ((std::uint64_t{1} << kEntryBits) - 1));
}

RayAnswer* RayAnswers::find(const RayKey& key) {
  RayAnswer& e = entries_[indexOf(key)];
  return e.used && e.key == key ? &e : nullptr;
}

RayAnswer& RayAnswers::replace(const RayKey& key) {
  RayAnswer& e = entries_[indexOf(key)];
  e = RayAnswer();
  e.used = true;
  e.key = key;
  return e;
}

}  // namespace tb
