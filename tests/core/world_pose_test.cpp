// World poses asked again after every kind of change must be the very numbers a transform that
// was never asked before gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace tb::test {
namespace {

// Root -> Mid -> Leaf, with turns and uneven scales at every level, and a second tree to move to.
struct Rig {
  // The other members refer to objects in this world, so a Rig must not outlive it.
  World& w;
  GameObject& root;
  GameObject& mid;
  GameObject& leaf;
  GameObject& other;

  // Uses fixed numbers, so two rigs built in different worlds start with identical transforms and
  // can be compared bit by bit after the same changes.
  static Rig build(World& w) {
    auto& root = w.createObject("Root");
    auto& mid = w.createObject("Mid", &root);
    auto& leaf = w.createObject("Leaf", &mid);
    auto& other = w.createObject("Other");
    root.transform().setLocalPosition({3.0f, -1.0f, 7.0f});
    root.transform().setLocalEulerAngles({10.0f, 35.0f, -5.0f});
    root.transform().setLocalScale({2.0f, 2.0f, 2.0f});
    mid.transform().setLocalPosition({0.5f, 1.0f, -2.0f});
    mid.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // Stretched along y alone while Leaf below is turned, so the leaf's world pose depends on the
    // order in which turn and scale are combined.
    mid.transform().setLocalScale({1.0f, 1.5f, 1.0f});
    leaf.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    leaf.transform().setLocalEulerAngles({5.0f, 0.0f, 15.0f});
    other.transform().setLocalPosition({-4.0f, 0.0f, 1.0f});
    other.transform().setLocalEulerAngles({0.0f, -60.0f, 20.0f});
    other.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    return Rig{w, root, mid, leaf, other};
  }
};

// Everything a caller may ask of a transform's world pose, as raw bits.
std::vector<float> worldPose(const Transform& t) {
  std::vector<float> out;
  // Takes vectors and quaternions alike: length() gives 3 or 4, the number of components to copy.
  auto put = [&out](const auto& v) {
    for (int i = 0; i < v.length(); ++i) out.push_back(v[i]);
  };
  put(t.position());
  put(t.rotation());
  put(t.lossyScale());
  put(t.eulerAngles());
  put(t.forward());
  put(t.transformPoint({0.25f, -1.0f, 2.0f}));
  put(t.inverseTransformPoint({1.0f, 1.0f, 1.0f}));
  // 22 floats in a fixed order: the rotation gives four and the six others three each.
  return out;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN matches the same
  // NaN. The sizes are compared first, so memcmp reads no further than both vectors go.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

using Change = std::function<void(Rig&)>;

// A step takes the rig as a parameter, so the same step can run on the rig asked before and on a
// newly built one.
struct PoseCase {
  const char* name;
  std::vector<Change> steps;  // poses are asked after each one
};

const std::vector<PoseCase>& poseCases() {
  static const std::vector<PoseCase> cases = {
      {"the leaf moves", {[](Rig& r) {
         r.leaf.transform().setLocalPosition({-1.0f, 0.0f, 4.0f});
       }}},
      {"the root moves two levels up", {[](Rig& r) {
         r.root.transform().setLocalPosition({10.0f, 2.0f, -3.0f});
       }}},
      {"the middle turns", {[](Rig& r) {
         r.mid.transform().setLocalEulerAngles({30.0f, 10.0f, 0.0f});
       }}},
      {"the root scales", {[](Rig& r) {
         r.root.transform().setLocalScale({3.0f, 3.0f, 3.0f});
       }}},
      {"the root is placed and turned in the world", {[](Rig& r) {
         r.root.transform().setPosition({1.0f, 1.0f, 1.0f});
         r.root.transform().setRotation(eulerDegrees(0.0f, 45.0f, 0.0f));
       }}},
      {"the middle is turned in the world", {[](Rig& r) { r.mid.transform().setRotation(eulerDegrees(20, 0, 70)); }}},
      {"the leaf is placed in the world", {[](Rig& r) {
         r.leaf.transform().setPosition({5.0f, 5.0f, 5.0f});
       }}},
      {"the middle moves and turns in its own space", {[](Rig& r) {
         r.mid.transform().translate({0.0f, 0.0f, 2.0f});
         r.mid.transform().rotate({0.0f, 15.0f, 0.0f});
       }}},
      {"the leaf looks at a point", {[](Rig& r) {
         r.leaf.transform().lookAt({0.0f, 10.0f, 0.0f});
       }}},
      {"the middle goes under another tree, keeping its world pose", {[](Rig& r) { r.mid.setParent(&r.other); }}},
      {"the middle goes under another tree, keeping its local values",
       {[](Rig& r) { r.mid.setParent(&r.other, false); }}},
      {"the middle becomes a root", {[](Rig& r) { r.mid.setParent(nullptr, false); }}},
      {"two levels change before one look", {[](Rig& r) {
         // No pose is asked between the two changes, so the next look has to take in both levels
         // at once.
         r.root.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
         r.mid.transform().setLocalScale({2.0f, 2.0f, 2.0f});
       }}},
      {"each level changes in turn",
       {[](Rig& r) {
          r.root.transform().rotate({0.0f, 5.0f, 0.0f}, Transform::Space::World);
        },
        [](Rig& r) {
          r.mid.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
        },
        [](Rig& r) {
          r.leaf.transform().setLocalScale({0.5f, 2.0f, 1.0f});
        }}},
      {"the root goes away and comes back to the same place",
       {[](Rig& r) {
          r.root.transform().setLocalPosition({100.0f, 0.0f, 0.0f});
        },
        [](Rig& r) {
          // Back to the position from build: the poses must be the first ones again, not those
          // kept from x = 100.
          r.root.transform().setLocalPosition({3.0f, -1.0f, 7.0f});
        }}},
      {"the same value set again, then another tree moves",
       {[](Rig& r) { r.leaf.transform().setLocalPosition(r.leaf.transform().localPosition()); },
        [](Rig& r) {
          // Other is not above Leaf or Mid in this case, so this move must leave their poses as
          // they are.
          r.other.transform().setLocalPosition({9.0f, 9.0f, 9.0f});
        }}},
      {"moved under another tree, which then moves",
       {[](Rig& r) { r.leaf.setParent(&r.other); },
        [](Rig& r) {
          // Leaf now hangs under Other, so this turn has to reach it.
          r.other.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        },
        [](Rig& r) {
          // Root is no longer above Leaf but still is above Mid: the one pose must stay and the
          // other must change.
          r.root.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        }}},
  };
  return cases;
}

TEST(WorldPose, AskedAgainAfterEveryKindOfChangeItIsAsIfNeverAsked) {
  for (const PoseCase& c : poseCases()) {
    World w;
    Rig warm = Rig::build(w);
    // Asked before, so that anything the transforms keep is in place before each change.
    worldPose(warm.leaf.transform());
    worldPose(warm.mid.transform());
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
      c.steps[step](warm);
      World fresh;
      Rig cold = Rig::build(fresh);
      // Replays the steps up to and including this one on a new rig, without calling worldPose in
      // between; for the third step of a case that is steps 0, 1 and 2. The poses read from it
      // afterwards serve as the expected values.
      for (std::size_t i = 0; i <= step; ++i) c.steps[i](cold);
      const std::vector<float> coldLeaf = worldPose(cold.leaf.transform());
      const std::vector<float> coldMid = worldPose(cold.mid.transform());
      // Asked twice, because the first look after a change may work the pose out and the second
      // may return a kept one; both must match.
      for (int ask = 0; ask < 2; ++ask) {
        EXPECT_TRUE(sameBits(worldPose(warm.leaf.transform()), coldLeaf)) << c.name << ", step " << step;
        EXPECT_TRUE(sameBits(worldPose(warm.mid.transform()), coldMid)) << c.name << ", step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace tb::test
