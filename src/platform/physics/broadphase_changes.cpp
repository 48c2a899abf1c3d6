/*
 * Remembers where Bullet's collision boxes changed, so that a reader can tell whether anything
 * near a region has changed since a given generation. Each mark stamps the hashed cells under its
 * box with a new generation, in a fine grid or, for larger boxes, a coarse one. cellsOf gathers a
 * region's cells from both grids and changedSince compares their stamps. beforeStep and afterStep
 * must enclose a physics step to mark what it moved.
 */
#include "platform/physics/broadphase_changes.h"

#include <cstring>

namespace tb {
namespace {

bool sameBits(const btVector3& a, const btVector3& b) {
  // Three components only, as the fourth is padding. Comparing bits means 0 and -0 count as a
  // change, while an unchanged NaN does not.
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool sameBits(const btTransform& a, const btTransform& b) {
  return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(a.getBasis()[0], b.getBasis()[0]) &&
         sameBits(a.getBasis()[1], b.getBasis()[1]) && sameBits(a.getBasis()[2], b.getBasis()[2]);
}

const btCollisionObject& objectOf(const btDbvtProxy& proxy) {
  return *static_cast<const btCollisionObject*>(proxy.m_clientObject);
}

// The proxies of the broadphase's dynamic set: those moved, added or woken in the last steps.
// The fixed set's proxies are not touched by a step unless it moves them here first.
template <class F>
void forEachInDynamicSet(const btDbvtBroadphase& broadphase, F&& f) {
  for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
    for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1]) f(*p);
}

int floorOf(btScalar v) {
  // The cast cuts towards zero, so -1.5 gives -1 and needs one less, while 2.7 gives 2 and -3
  // stays. The value must fit an int, which spanOf checks first.
  const int i = static_cast<int>(v);
  return v < static_cast<btScalar>(i) ? i - 1 : i;
}

}  // namespace

bool BroadphaseChanges::spanOf(const Grid& grid, const btVector3& lo, const btVector3& hi, Span& out) {
  const btScalar perMetre = 1 / grid.cell;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar a = (lo[axis] - kMargin) * perMetre;
    const btScalar b = (hi[axis] + kMargin) * perMetre;
    // Also refuses NaN and anything far enough out to overflow an int.
    if (!(a >= -1e6f && b <= 1e6f && a <= b)) return false;
    out.lo[axis] = floorOf(a);
    out.hi[axis] = floorOf(b);
  }
  out.count =
      static_cast<long long>(out.hi[0] - out.lo[0] + 1) * (out.hi[1] - out.lo[1] + 1) * (out.hi[2] - out.lo[2] + 1);
  return true;
}

template <class F>
void BroadphaseChanges::forEachCell(const Grid& grid, const Span& s, F&& f) {
  const std::uint32_t mask = (std::uint32_t{1} << grid.bits) - 1;
  for (int x = s.lo[0]; x <= s.hi[0]; ++x) {
    const std::uint32_t hx = static_cast<std::uint32_t>(x) * 73856093u;
    for (int y = s.lo[1]; y <= s.hi[1]; ++y) {
      const std::uint32_t hxy = hx ^ (static_cast<std::uint32_t>(y) * 19349663u);
      for (int z = s.lo[2]; z <= s.hi[2]; ++z) {
        const std::uint32_t h = hxy ^ (static_cast<std::uint32_t>(z) * 83492791u);
        // Cells far apart may share a slot, which can report a change too many but not hide one.
        // The shift mixes higher bits into those the mask keeps.
        f(grid.first + ((h ^ (h >> grid.bits)) & mask));
      }
    }
  }
}

void BroadphaseChanges::markSpan(const Grid& grid, const Span& s, Generation g) {
  forEachCell(grid, s, [&](std::size_t i) { cells_[i] = g; });
}

void BroadphaseChanges::mark(const btVector3& lo, const btVector3& hi) {
  Span s;
  // Only one grid is stamped, the fine one if the box stays within its limit, so readers have to
  // look in both.
  if (spanOf(kFine, lo, hi, s) && s.count <= kFine.maxMarks) {
    markSpan(kFine, s, ++counter_);
  } else if (spanOf(kCoarse, lo, hi, s) && s.count <= kCoarse.maxMarks) {
    markSpan(kCoarse, s, ++counter_);
  } else {
    markEverywhere();
  }
}

bool BroadphaseChanges::addCells(const Grid& grid, const Span& s, Cells& out) {
  if (s.count > static_cast<long long>(Cells::kMax - out.count)) return false;
  forEachCell(grid, s, [&](std::size_t i) { out.index[out.count++] = static_cast<std::uint16_t>(i); });
  return true;
}

// On false the list may hold only part of the cells and must not be passed to changedSince.
bool BroadphaseChanges::cellsOf(const btVector3& lo, const btVector3& hi, Cells& out) {
  out.count = 0;
  Span s;
  return spanOf(kFine, lo, hi, s) && addCells(kFine, s, out) && spanOf(kCoarse, lo, hi, s) && addCells(kCoarse, s, out);
}

bool BroadphaseChanges::changedSince(Generation since, const Cells& cells) const {
  if (everywhere_ > since) return true;
  // A stamp equal to `since` is old news: with `since` at 7, a cell at 7 is unchanged and one at 8
  // has changed.
  for (std::size_t i = 0; i < cells.count; ++i)
    if (cells_[cells.index[i]] > since) return true;
  return false;
}

BroadphaseChanges::Box BroadphaseChanges::boxOf(const btCollisionObject& object) {
  Box box;
  const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
  if (!proxy) return box;
  // The tree's box (what a ray is tested against) holds the object's own, but is often larger.
  box.lo = proxy->m_aabbMin;
  box.hi = proxy->m_aabbMax;
  if (proxy->leaf) {
    box.lo.setMin(proxy->leaf->volume.Mins());
    box.hi.setMax(proxy->leaf->volume.Maxs());
  }
  box.some = true;
  return box;
}

// Marks nothing for an object without a proxy, so call it after the object is added or before it
// is removed.
void BroadphaseChanges::markObject(const btCollisionObject& object) {
  if (const Box box = boxOf(object); box.some) mark(box.lo, box.hi);
}

void BroadphaseChanges::mark(const Box& a, const Box& b) {
  if (!a.some || !b.some) {
    if (a.some) mark(a.lo, a.hi);
    if (b.some) mark(b.lo, b.hi);
    return;
  }
  const bool overlap = a.lo.x() <= b.hi.x() && b.lo.x() <= a.hi.x() && a.lo.y() <= b.hi.y() && b.lo.y() <= a.hi.y() &&
                       a.lo.z() <= b.hi.z() && b.lo.z() <= a.hi.z();
  // Boxes that lie apart, as after a jump from x 0 to 100, are marked singly so that the space
  // between them stays unmarked.
  if (!overlap) {
    mark(a.lo, a.hi);
    mark(b.lo, b.hi);
    return;
  }
  btVector3 lo = a.lo, hi = a.hi;
  lo.setMin(b.lo);
  hi.setMax(b.hi);
  mark(lo, hi);
}

void BroadphaseChanges::markMove(const Box& before, const btCollisionObject& object) { mark(before, boxOf(object)); }

void BroadphaseChanges::beforeStep(const btDbvtBroadphase& broadphase) {
  beforeStep_.clear();
  forEachInDynamicSet(broadphase, [&](const btDbvtProxy& p) {
    // The pose is kept too, since an object can turn or shift while its tree box stays the same.
    // The proxies must stay alive until afterStep, which reads them through these pointers.
    beforeStep_.push_back({&p, p.leaf->volume.Mins(), p.leaf->volume.Maxs(), objectOf(p).getWorldTransform()});
  });
}

void BroadphaseChanges::afterStep(const btDbvtBroadphase& broadphase) {
  std::size_t stayed = 0;
  for (const Seen& seen : beforeStep_) {
    const btDbvtProxy& p = *seen.proxy;
    // Counted before unchanged proxies are skipped, as the check at the end needs them all. With 5
    // seen and 2 gone to the fixed set, 3 should be found there; a fourth is a newcomer whose
    // earlier box was not recorded.
    if (p.stage != btDbvtBroadphase::STAGECOUNT) ++stayed;
    const btDbvtAabbMm& now = p.leaf->volume;
    if (sameBits(now.Mins(), seen.lo) && sameBits(now.Maxs(), seen.hi) &&
        sameBits(objectOf(p).getWorldTransform(), seen.pose))
      continue;
    mark(Box{seen.lo, seen.hi, true}, boxOf(objectOf(p)));
  }
  // A step moves a proxy of the fixed set into the dynamic set only to update its box, which
  // bodies it moves never need (they stay in the dynamic set): one that did came unforeseen.
  std::size_t dynamicNow = 0;
  forEachInDynamicSet(broadphase, [&](const btDbvtProxy&) { ++dynamicNow; });
  if (dynamicNow != stayed) markEverywhere();
  beforeStep_.clear();
}

}  // namespace tb
