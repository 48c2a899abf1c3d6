/*
 * Builds small object trees and checks what the world answers about them: poses composed through
 * parents, lookups by path, name, tag, component and system type, and what templates and their
 * copies do. Each test makes its own World, so nothing carries over between tests. Within a test
 * the order of calls matters, because a destroyed object is only marked until a step ends the
 * frame. Two tests apply a list of changes to one world and compare its answer with a fresh walk
 * after each change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/test_components.h"

namespace tb::test {
namespace {

struct PoseAtAwake : Behaviour<PoseAtAwake> {
  static constexpr std::string_view kTypeName = "PoseAtAwake";
  // Starts at (-1, -1, -1), so an awake that never ran cannot pass for one that saw the origin.
  Vec3 seen{-1};
  void awake() override { seen = transform().position(); }
};

TEST(Hierarchy, WorldPoseFollowsParents) {
  World w;
  auto& parent = w.createObject("P");
  auto& child = w.createObject("C", &parent);
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  child.transform().setLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) turned by 90 degrees about y becomes (1, 0, 0), and the parent's (10, 0,
  // 0) makes it (11, 0, 0). The cosine of 90 degrees is not exactly zero in floats, hence the
  // tolerance.
  const Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11.0f, 1e-4f) << "forward of a parent turned 90 degrees is +x";
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(Hierarchy, ReparentingKeepsWorldPoseWhenAsked) {
  World w;
  auto& a = w.createObject("A");
  auto& b = w.createObject("B");
  b.transform().setLocalPosition({5, 0, 0});
  b.transform().setLocalScale({2, 2, 2});
  auto& c = w.createObject("C", &a);
  // A sits at the origin, unturned and unscaled, so these local values are also C's world
  // position.
  c.transform().setLocalPosition({1, 2, 3});

  // Keeping the world position under B means new local values: ((1, 2, 3) - (5, 0, 0)) / 2 = (-2,
  // 1, 1.5).
  c.setParent(&b, true);
  EXPECT_NEAR(glm::distance(c.transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
  // Without the flag the local values stay as they are, so going back to A leaves the ones worked
  // out under B to be read.
  c.setParent(&a, false);
  EXPECT_NEAR(glm::distance(c.transform().localPosition(), Vec3(-2, 1, 1.5f)), 0.0f, 1e-4f);
}

TEST(Hierarchy, FindsByPathNameTagAndType) {
  World w;
  auto& canvas = w.createObject("Canvas");
  auto& panel = w.createObject("Panel", &canvas);
  auto& price = w.createObject("UiPrice", &panel);
  price.setActive(false);
  auto& bear = w.createObject("Bear");
  bear.setTag("Player");
  bear.addComponent<Journal>();

  EXPECT_EQ(w.find("Canvas/Panel/UiPrice"), &price) << "inactive objects are found by path";
  EXPECT_EQ(canvas.find("Panel/UiPrice"), &price);
  EXPECT_EQ(w.find("Canvas/Nope"), nullptr);
  EXPECT_EQ(w.findWithTag("Player"), &bear);
  EXPECT_EQ(w.findByName("UiPrice"), &price);
  EXPECT_EQ(w.findWithComponent("Journal"), &bear);
  EXPECT_NE(w.findObjectOfType<Journal>(), nullptr);
  EXPECT_EQ(price.path(), "Canvas/Panel/UiPrice");
}

TEST(Hierarchy, FindsGiveTheFirstMatchOfAWalkThroughTheWorld) {
  // The walk: the active scene's roots in order, each depth first, then the surviving objects;
  // inactive subtrees only when asked, destroyed objects and templates never.
  World w;
  auto make = [&w](const char* name, const char* tag, GameObject* parent = nullptr) -> GameObject& {
    auto& o = w.createObject(name, parent);
    o.setTag(tag);
    return o;
  };
  auto& kept = make("Kept", "Kept");
  // Kept was created first, but this takes it out of the scene's roots, so the walk reaches it
  // after D, which has the same tag.
  w.dontDestroyOnLoad(kept);
  auto& a = make("A", "Untagged");
  auto& a1 = make("A1", "T", &a);
  // Also hides A1x, whose own switch stays on: the tag Hidden is found only when inactive subtrees
  // are included.
  a1.setActive(false);
  make("A1x", "Hidden", &a1);
  auto& a2 = make("A2", "T", &a);
  make("A2a", "Deep", &a2).addComponent<Journal>().label = "deep";
  auto& gone = make("Gone", "Gone");
  gone.addComponent<Journal>().label = "gone";
  // No step follows, so Gone is marked but not yet freed, and the finds must pass over it to C2
  // and to C's journal.
  w.destroy(gone);
  make("C", "Deep").addComponent<Journal>().label = "c";
  make("C2", "Gone");
  make("D", "Kept");
  // The second child of A1, after A1x, hence child(1) below. It lies under an inactive object and
  // comes before the root of the same name.
  make("Twin", "Untagged", &a1);
  make("Twin", "Untagged");
  w.createTemplate("Mould").setTag("Mould");

  struct Find {
    const char* tag;
    bool includeInactive;
    const char* expected;  // name, or null for none
  };
  // Deep shows the depth-first order: A2a lies inside the root A and is met before the later root
  // C, although C is nearer the top.
  for (const Find& f : std::vector<Find>{{"T", false, "A2"},
                                         {"T", true, "A1"},
                                         {"Deep", false, "A2a"},
                                         {"Kept", false, "D"},
                                         {"Gone", false, "C2"},
                                         {"Hidden", false, nullptr},
                                         {"Hidden", true, "A1x"},
                                         {"Mould", true, nullptr},
                                         {"Nobody", true, nullptr}}) {
    GameObject* found = w.findWithTag(f.tag, f.includeInactive);
    EXPECT_EQ(found ? found->name() : "(none)", f.expected ? f.expected : "(none)")
        << f.tag << (f.includeInactive ? ", inactive too" : "");
  }
  EXPECT_EQ(w.findByName("Twin"), a1.child(1)) << "inactive ones too, by default";
  EXPECT_EQ(w.findByName("Twin", false), w.find("Twin"));
  EXPECT_EQ(w.findByName("Mould"), nullptr);
  EXPECT_EQ(w.findWithComponent("Journal")->name(), "A2a");
  EXPECT_EQ(w.findObjectOfType<Journal>()->label, "deep");
  // Takes A2a and its journal out of the default search, which then goes on to C; asking for
  // inactive ones brings A2a back.
  a2.setActive(false);
  EXPECT_EQ(w.findObjectOfType<Journal>()->label, "c");
  EXPECT_EQ(w.findObjectOfType<Journal>(true)->label, "deep");
}

TEST(Hierarchy, GetComponentInChildrenAndParents) {
  World w;
  auto& root = w.createObject("Root");
  auto& mid = w.createObject("Mid", &root);
  auto& leaf = w.createObject("Leaf", &mid);
  auto& j = leaf.addComponent<Journal>();
  EXPECT_EQ(root.getComponentInChildren<Journal>(), &j);
  // The search upward starts at the object itself, which is where this journal sits.
  EXPECT_EQ(leaf.getComponentInParent<Journal>(), &j);
  auto& top = root.addComponent<Linker>();
  EXPECT_EQ(leaf.getComponentInParent<Linker>(), &top);
  // Leaf's own switch stays on; being below an inactive object is enough to leave its journal out.
  mid.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Journal>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Journal>(true), &j);
}

struct Plain final : Behaviour<Plain> {
  static constexpr std::string_view kTypeName = "Plain";
};
struct Other final : Behaviour<Other> {
  static constexpr std::string_view kTypeName = "Other";
};
struct Family : Behaviour<Family> {
  static constexpr std::string_view kTypeName = "Family";
};
struct Child final : Family {};  // final, but described as its base: found by its class tree

// Final types are looked up by their type description, the rest by their class tree; both ways
// skip what is being destroyed and keep the order the components were added in.
TEST(Hierarchy, GetComponentFindsFinalAndDerivedTypes) {
  World w;
  GameObject& o = w.createObject("O");
  Family& family = o.addComponent<Family>();
  Plain& gone = o.addComponent<Plain>();
  Child& child = o.addComponent<Child>();
  Plain& plain = o.addComponent<Plain>();
  // Only marked, so it still hangs on the object while the lookups below run and must be skipped
  // by them.
  w.destroy(gone);
  EXPECT_EQ(o.getComponent<Plain>(), &plain);
  EXPECT_EQ(o.getComponents<Plain>(), std::vector<Plain*>{&plain});
  EXPECT_EQ(o.getComponent<Other>(), nullptr);
  EXPECT_EQ(o.getComponent<Child>(), &child);
  EXPECT_EQ(o.getComponents<Family>(), (std::vector<Family*>{&family, &child}));
  // Asked for once above without success, so that miss must not stick once the type is there.
  o.addComponent<Other>();
  EXPECT_NE(o.getComponent<Other>(), nullptr);
  EXPECT_EQ(o.getComponent<Plain>(), &plain);
}

struct BaseSystem : EngineSystem {};
struct DerivedSystem final : BaseSystem {};
struct LoneSystem final : EngineSystem {};

// A final system is matched by its exact type, others through their class tree.
TEST(Hierarchy, WorldFindsSystemsByExactOrBaseType) {
  World w;
  EXPECT_EQ(w.system<LoneSystem>(), nullptr);
  DerivedSystem& derived = w.addSystem<DerivedSystem>();
  EXPECT_EQ(w.system<LoneSystem>(), nullptr) << "another final system is not taken for it";
  EXPECT_EQ(w.system<BaseSystem>(), &derived);
  EXPECT_EQ(w.system<DerivedSystem>(), &derived);
  LoneSystem& lone = w.addSystem<LoneSystem>();
  EXPECT_EQ(w.system<LoneSystem>(), &lone);
  EXPECT_EQ(w.system<DerivedSystem>(), &derived);
}

TEST(Templates, AreInvisibleToFindsAndNeverAwake) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  auto& t = w.createTemplate("Coin");
  t.setTag("Item");
  t.addComponent<Journal>(&log, "t");
  EXPECT_EQ(w.find("Coin"), nullptr);
  // Inactive objects are asked for too, so it is being a template that hides it, not being
  // switched off.
  EXPECT_EQ(w.findWithTag("Item", true), nullptr);
  EXPECT_EQ(w.findObjectOfType<Journal>(true), nullptr);
  w.step(1 / 60.f);
  EXPECT_TRUE(log.empty());
}

TEST(Templates, CopyRemapsReferencesInsideAndKeepsThoseOutside) {
  World w;
  auto& outside = w.createObject("Outside");
  auto& t = w.createTemplate("Enemy");
  auto& eye = w.createObject("Eye", &t);
  auto& journal = eye.addComponent<Journal>();
  journal.label = "copied";
  auto& linker = t.addComponent<Linker>();
  linker.target = eye.ref();
  linker.journal = Ref<Journal>(&journal);
  // One reference leads out of the template and must stay on Outside; the other leads to the
  // template's root and must become the copy.
  linker.many = {outside.ref(), t.ref()};

  auto& copy = w.instantiate(t);
  auto* l = copy.getComponent<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(l->target.get(), copy.find("Eye"));
  EXPECT_EQ(l->journal.get(), copy.find("Eye")->getComponent<Journal>());
  EXPECT_EQ(l->journal->label, "copied");
  EXPECT_EQ(l->many[0].get(), &outside);
  EXPECT_EQ(l->many[1].get(), &copy);
  // The template itself is untouched.
  EXPECT_EQ(linker.target.get(), &eye);
  // The copy keeps the template's name, and finds pass over templates, so the name leads to the
  // copy.
  EXPECT_EQ(w.find("Enemy"), &copy);
}

TEST(Templates, ChangedBeforeCopyingAndPlacedBeforeAwake) {
  World w;
  auto& t = w.createTemplate("Bubble");
  auto& text = w.createObject("Text", &t);
  t.addComponent<PoseAtAwake>();
  text.setName("Renamed");
  // The position goes in with the call because awake runs before instantiate returns; placed
  // afterwards, seen would hold the old position.
  auto& copy = w.instantiate(t, Vec3(1, 2, 3), identityRotation());
  EXPECT_NE(copy.find("Renamed"), nullptr);
  EXPECT_EQ(copy.getComponent<PoseAtAwake>()->seen, Vec3(1, 2, 3));
}

// The walk these sets replace: what a whole-tree search finds, active and enabled.
std::vector<Journal*> walked(World& w) {
  std::vector<Journal*> out;
  // Disabled components on active objects are dropped here, and the order of the walk is kept, as
  // the comparison includes order.
  for (Journal* j : w.findObjectsOfType<Journal>())
    if (j->isActiveAndEnabled()) out.push_back(j);
  return out;
}

TEST(Hierarchy, EnabledSetsMatchAWalkThroughEveryKindOfChange) {
  World w;
  auto& a = w.createObject("A");
  auto& b = w.createObject("B");
  auto& a1 = w.createObject("A1", &a);
  auto& a2 = w.createObject("A2", &a);
  a.addComponent<Journal>();
  Journal& ja1 = a1.addComponent<Journal>();
  a2.addComponent<Journal>();
  Journal& jb = b.addComponent<Journal>();
  b.addComponent<Journal>();
  auto& keeper = w.createObject("Keeper");
  keeper.addComponent<Journal>();
  EXPECT_EQ(w.enabledComponents<Journal>(), walked(w)) << "asked first after the objects exist";

  // Run in this order on one world, each on top of the last: A1 moves under B before A is
  // destroyed, so its journal lives until B goes.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"disable a component", [&] { ja1.setEnabled(false); }},
      {"enable it again", [&] { ja1.setEnabled(true); }},
      {"deactivate a parent", [&] { a.setActive(false); }},
      {"reactivate it", [&] { a.setActive(true); }},
      {"move a child to another parent", [&] { a1.setParent(&b); }},
      {"reorder siblings", [&] { a2.setSiblingIndex(0); }},
      {"reorder roots by leaving the scene", [&] { w.dontDestroyOnLoad(a); }},
      {"keep a later root across scenes", [&] { w.dontDestroyOnLoad(keeper); }},
      {"add under an inactive parent",
       [&] {
         auto& hidden = w.createObject("Hidden", &b);
         hidden.setActive(false);
         hidden.addComponent<Journal>();
       }},
      {"copy a subtree", [&] { w.instantiate(b); }},
      {"destroy a component", [&] { w.destroy(jb); }},
      {"destroy an object", [&] { w.destroy(a); }},
      {"end the frame", [&] { w.step(1 / 60.f); }},
      {"destroy the rest",
       [&] {
         // The copy made of B and Keeper are still there, so the last comparison is not between
         // two empty lists.
         w.destroy(b);  // ja went with its object a
         w.step(1 / 60.f);
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(w.enabledComponents<Journal>(), walked(w)) << what;
  }
}

struct Marker {
  virtual ~Marker() = default;
};
struct Marked : Behaviour<Marked>, Marker {
  static constexpr std::string_view kTypeName = "Marked";
};

TEST(Hierarchy, TheObjectCountMatchesAWalk) {
  World w;
  auto walkCount = [&] {
    std::size_t n = 0;
    w.forEachObject([&](GameObject&) { ++n; }, true);
    return n;
  };
  auto& a = w.createObject("A");
  auto& t = w.createTemplate("T");
  // Copying T brings TChild too, so A's subtree holds five objects by the time it is copied
  // itself: A, A1, A2, the copy of T and its child.
  w.createObject("TChild", &t);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a child", [&] { w.createObject("A1", &a); }},
      {"an inactive child", [&] { w.createObject("A2", &a).setActive(false); }},
      {"a copy of the template", [&] { w.instantiate(t, &a); }},
      {"a copy of a live subtree", [&] { w.instantiate(a); }},
      {"a root kept across scenes", [&] { w.dontDestroyOnLoad(w.createObject("Keep")); }},
      {"a child moved into the template", [&] { a.find("A1")->setParent(&t); }},
      {"a destroyed subtree", [&] { w.destroy(a); }},
      {"the end of the frame", [&] { w.step(1 / 60.f); }},
      {"a scene change",
       [&] {
         w.scenes().add(1, "Next", [](World& next) { next.createObject("N"); });
         w.loadScene(1);
         w.applyPending();
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(w.liveObjectCount(), walkCount()) << what;
  }
}

TEST(Hierarchy, EnabledSetsAnswerForInterfacesToo) {
  World w;
  auto& o = w.createObject("O");
  o.addComponent<Journal>();
  Marked& m = o.addComponent<Marked>();
  // The set holds Marker pointers: &m is converted to the Marker part of the component, which need
  // not have the component's own address.
  EXPECT_EQ(w.enabledComponents<Marker>(), std::vector<Marker*>{&m});
  m.setEnabled(false);
  EXPECT_TRUE(w.enabledComponents<Marker>().empty());
}

}  // namespace
}  // namespace tb::test
