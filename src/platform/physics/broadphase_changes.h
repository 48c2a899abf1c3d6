#pragma once
// Where Bullet's broadphase changed, and when: a coarse grid of change generations. Whatever
// can change what a ray meets (a collider added, removed or moved, a body carried by the step,
// a box the broadphase shrinks back to size a step after it stopped moving) marks the boxes it
// had and has; a remembered ray answer holds while no cell along the ray was marked since it was
// last checked. Cells are hashed into a fixed table, so far-apart places may share one: that
// only forgets an answer more often, it never keeps a wrong one.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tb {

class BroadphaseChanges {
 public:
  using Generation = std::uint64_t;

  // Every mark so far; a check made now is valid "as of" this.
  Generation now() const { return counter_; }

  // A change somewhere inside the box (grown by kMargin first).
  void mark(const btVector3& lo, const btVector3& hi);
  // A change that could be anywhere.
  void markEverywhere() { everywhere_ = ++counter_; }
  // The object's box in the broadphase as it is now (nothing when it is not in one).
  void markObject(const btCollisionObject& object);

  struct Box {
    btVector3 lo{0, 0, 0};
    btVector3 hi{0, 0, 0};
    bool some = false;  // false: the object was in no broadphase
  };
  static Box boxOf(const btCollisionObject& object);
  // The object was moved or resized in the broadphase; `before` is its box until then.
  void markMove(const Box& before, const btCollisionObject& object);

  // Around one stepSimulation: the boxes and poses the step changed (bodies it moved, boxes it
  // shrank back or reinserted).
  void beforeStep(const btDbvtBroadphase& broadphase);
  void afterStep(const btDbvtBroadphase& broadphase);

  // The cells a box (grown by kMargin) lies in, to check again and again.
  struct Cells {
    static constexpr std::size_t kMax = 24;
    std::array<std::uint16_t, kMax> index{};
    std::uint8_t count = 0;
  };
  // False when the box covers more than Cells::kMax cells or is not finite: it cannot be watched.
  static bool cellsOf(const btVector3& lo, const btVector3& hi, Cells& out);
  // Whether a change marked after `since` may lie in those cells.
  bool changedSince(Generation since, const Cells& cells) const;

  // Bullet's cast reports hits a little outside a box, and float slab tests round: every box
  // is grown by this much both when it is marked and when it is checked.
  static constexpr btScalar kMargin = 0.1f;
  // Two grids: small boxes mark fine cells, big ones (a ground tile) the few coarse cells they
  // cover instead of a hundred fine ones. A check looks at both.
  struct Grid {
    btScalar cell;       // metres
    std::size_t first;   // its cells' place in the table
    std::size_t bits;    // 2^bits cells
    long long maxMarks;  // a box over this many cells goes to the next grid
  };
  static constexpr Grid kFine{4.0f, 0, 13, 64};
  static constexpr Grid kCoarse{32.0f, std::size_t{1} << 13, 10, 512};  // a bigger box marks everything
  static constexpr std::size_t kTableSize = kCoarse.first + (std::size_t{1} << kCoarse.bits);
  static_assert(kTableSize <= 65536, "cell indices are kept in 16 bits");

 private:
  struct Span {
    int lo[3];
    int hi[3];
    long long count;
  };
  static bool spanOf(const Grid& grid, const btVector3& lo, const btVector3& hi, Span& out);
  void mark(const Box& a, const Box& b);  // as one box when they overlap
  void markSpan(const Grid& grid, const Span& s, Generation g);
  static bool addCells(const Grid& grid, const Span& s, Cells& out);
  // f(table index) for every cell of the span.
  template <class F>
  static void forEachCell(const Grid& grid, const Span& s, F&& f);

  struct Seen {
    const btDbvtProxy* proxy;
    btVector3 lo;
    btVector3 hi;
    btTransform pose;
  };

  Generation counter_ = 0;
  Generation everywhere_ = 0;
  std::array<Generation, kTableSize> cells_{};
  std::vector<Seen> beforeStep_;
};

}  // namespace tb
