// The interface tree that hits are found in: a builder that keeps its storage between calls must
// give, after every kind of change, what a fresh collection gives, and each node must agree with
// what its object answers on its own (its rectangle, its canvas groups, the masks above it).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"

namespace tb::test {
namespace {

// Keeps the tree's order, so comparing two of these lists checks the order of the nodes as well as
// which are present.
std::vector<std::string> names(const std::vector<UiNode>& tree) {
  std::vector<std::string> out;
  for (const UiNode& n : tree) out.push_back(n.object->name());
  return out;
}

// Compares bytes with no tolerance for rounding: a kept rectangle must be exactly the one a fresh
// collection works out. Even 0.0 and -0.0 count as different.
bool sameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }

bool sameFrame(const UiFrame& a, const UiFrame& b) {
  return sameBits(a.rect, b.rect) && std::memcmp(&a.origin, &b.origin, sizeof(Vec2)) == 0 &&
         std::memcmp(&a.scale, &b.scale, sizeof(Vec2)) == 0;
}

// Equal when both are empty or both hold the same bits; the clips are dereferenced only once both
// are known to hold a value.
bool sameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  return a.has_value() == b.has_value() && (!a || sameBits(*a, *b));
}

void expectSameTree(const std::vector<UiNode>& kept, const std::vector<UiNode>& fresh) {
  // Stops here when the lists differ, which keeps fresh[i] below within range. It leaves only this
  // function: the calling test goes on.
  ASSERT_EQ(names(kept), names(fresh));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const UiNode& a = kept[i];
    const UiNode& b = fresh[i];
    const std::string what = a.object->name();
    EXPECT_EQ(a.object, b.object) << what;
    EXPECT_EQ(a.canvas, b.canvas) << what;
    EXPECT_EQ(a.pixelsPerUnit, b.pixelsPerUnit) << what;
    EXPECT_EQ(a.sortOrder, b.sortOrder) << what;
    EXPECT_TRUE(sameFrame(a.frame, b.frame)) << what;
    EXPECT_TRUE(sameBits(a.canvasRect, b.canvasRect)) << what;
    EXPECT_TRUE(sameClip(a.clip, b.clip)) << what;
    EXPECT_EQ(a.alpha, b.alpha) << what;
    EXPECT_EQ(a.interactable, b.interactable) << what;
    EXPECT_EQ(a.blocksRaycasts, b.blocksRaycasts) << what;
  }
}

// The clip an object gets from the enabled masks above it, up to its root canvas.
std::optional<Rect> clipAbove(const GameObject& object) {
  // The walk starts at the parent, so an object's own mask does not clip it. The root canvas is
  // added before the loop breaks, so a mask on the canvas itself still counts.
  std::vector<const GameObject*> chain;
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    chain.push_back(o);
    if (const Canvas* c = o->getComponent<Canvas>(); c && c->isRootCanvas()) break;
  }
  std::optional<Rect> clip;
  // Goes from the root down. The first enabled mask sets the clip and each later one narrows it;
  // with no enabled mask the result stays empty, which means unclipped and not an empty rectangle.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const RectMask* m = (*it)->getComponent<RectMask>(); m && m->enabled()) {
      const Rect r = frameOf(**it).canvasRect();
      clip = clip ? clip->intersection(r) : r;
    }
  return clip;
}

// Asks each object by itself for its frame, group state and clip. This can catch a mistake that
// the kept and the fresh collection share, which comparing the two trees would miss.
void expectNodesAgreeWithTheirObjects(const std::vector<UiNode>& tree) {
  for (const UiNode& n : tree) {
    const std::string what = n.object->name();
    EXPECT_TRUE(sameFrame(n.frame, frameOf(*n.object))) << what;
    const GroupState g = groupStateOf(*n.object);
    EXPECT_EQ(n.alpha, g.alpha) << what;
    EXPECT_EQ(n.interactable, g.interactable) << what;
    EXPECT_EQ(n.blocksRaycasts, g.blocksRaycasts) << what;
    EXPECT_TRUE(sameClip(n.clip, clipAbove(*n.object))) << what;
  }
}

// The names come in the order raycastAll gives, which the tests expect to be front to back: a
// child before the parent it covers.
std::vector<std::string> hitNames(const std::vector<UiNode>& tree, Vec2 at) {
  std::vector<std::string> out;
  for (const UiHit& h : raycastAll(tree, at)) out.push_back(h.object->name());
  return out;
}

class UiTreeTest : public UiTest {
 protected:
  // Canvas: Panel (group) { A, B (mask) { B1 sticking out of B } }, Popup (canvas of its own,
  // drawn above) { P1 }. Overlay: a second root canvas between them { O1 }.
  UiTreeTest() {
    // Panel is given no canvas of its own, so it and what is below it belong to the fixture's
    // canvas and sort with it.
    panel = &box("Panel", Rect{0, 0, 400, 400});
    panel->addComponent<Image>();
    group = &panel->addComponent<CanvasGroup>();
    group->alpha = 0.5f;
    a = &box(*panel, "A", Rect{0, 0, 100, 100});
    imageA = &a->addComponent<Image>();
    b = &box(*panel, "B", Rect{200, 0, 100, 100});
    b->addComponent<Image>();
    mask = &b->addComponent<RectMask>();
    // On the canvas B1 covers 250 to 350 across and 50 to 150 up, while B ends at 300 and 100.
    // Only the quarter of B1 inside B survives the mask.
    b1 = &box(*b, "B1", Rect{50, 50, 100, 100});
    b1->addComponent<Image>();
    popup = &box("Popup", Rect{0, 600, 300, 300});
    popupCanvas = &popup->addComponent<Canvas>();
    // Without this, Popup would sort with the canvas it is nested in and come before Overlay; with
    // it, its own order of 2 puts it after Overlay's 1.
    popupCanvas->overrideSorting = true;
    popupCanvas->sortOrder = 2;
    box(*popup, "P1", Rect{0, 0, 100, 100}).addComponent<Image>();
    // Created without a parent, which makes its canvas a root canvas beside the fixture's one.
    overlay = &world.createObject("Overlay");
    overlayCanvas = &overlay->addComponent<Canvas>();
    overlayCanvas->sortOrder = 1;
    o1 = &box(*overlay, "O1", Rect{600, 1200, 100, 80});
    o1->addComponent<Image>();
    frame();
  }

  GameObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* a = nullptr;
  Image* imageA = nullptr;
  GameObject* b = nullptr;
  RectMask* mask = nullptr;
  GameObject* b1 = nullptr;
  GameObject* popup = nullptr;
  Canvas* popupCanvas = nullptr;
  GameObject* overlay = nullptr;
  Canvas* overlayCanvas = nullptr;
  GameObject* o1 = nullptr;
};

TEST_F(UiTreeTest, AKeptBuilderMatchesAFreshCollectionAfterEveryKindOfChange) {
  using Names = std::vector<std::string>;
  // `apply` makes one change to the world, and `expected` lists the names in tree order
  // afterwards.
  struct Step {
    const char* change;
    std::function<void()> apply;
    Names expected;
  };
  const Names popupPart{"Popup", "P1"};
  // The steps add up: each starts from the world the one before left, so moving or dropping one
  // changes what later steps expect. Many expect the same names as the step before, because a
  // move, a fade or a mask alters only what the nodes hold; the comparisons in the loop below
  // check that part. Near the end, Overlay's order goes from 1 to -1 and then to 0, which puts it
  // after, before and again after the main canvas.
  const std::vector<Step> steps{
      {"nothing yet", [] {}, {"Canvas", "Panel", "A", "B", "B1", "Overlay", "O1", "Popup", "P1"}},
      {"a node added",
       [this] {
         // A new child goes last among Panel's children, so it is listed after B and everything
         // below B.
         box(*panel, "C", Rect{0, 200, 50, 50}).addComponent<Image>();
       },
       {"Canvas", "Panel", "A", "B", "B1", "C", "Overlay", "O1", "Popup", "P1"}},
      {"a node removed",
       [this] {
         world.destroy(*panel->find("C"));
         // Destroying only marks the object; this call removes it, so the collection that follows
         // no longer finds it.
         world.applyPending();
       },
       {"Canvas", "Panel", "A", "B", "B1", "Overlay", "O1", "Popup", "P1"}},
      {"a node moved among its siblings",
       [this] { b->setSiblingIndex(0); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a node moved on its canvas",
       [this] { b->getComponent<RectTransform>()->anchoredPosition.x = 250; },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a node scaled",
       [this] { b->transform().setLocalScale(Vec3(2.0f, 0.5f, 1.0f)); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"reparented to another canvas",
       [this] { a->setParent(overlay, false); },
       {"Canvas", "Panel", "B", "B1", "Overlay", "O1", "A", "Popup", "P1"}},
      {"reparented back",
       [this] { a->setParent(panel, false); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"switched off", [this] { b->setActive(false); }, {"Canvas", "Panel", "A", "Overlay", "O1", "Popup", "P1"}},
      {"switched on",
       [this] { b->setActive(true); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a group lets pointers through",
       [this] { group->blocksRaycasts = false; },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a group locked",
       [this] { group->interactable = false; },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a second group ignoring its parents",
       [this] {
         auto& own = b->addComponent<CanvasGroup>();
         // B and B1 then have an alpha of 0.25 instead of 0.5 * 0.25 = 0.125, and Panel's locked,
         // see-through state no longer reaches them.
         own.ignoreParentGroups = true;
         own.alpha = 0.25f;
       },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a group switched off",
       [this] { group->setEnabled(false); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a mask switched off",
       [this] { mask->setEnabled(false); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a mask switched on",
       [this] { mask->setEnabled(true); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1", "Popup", "P1"}},
      {"a nested canvas sorts with its parent",
       [this] { popupCanvas->overrideSorting = false; },
       {"Canvas", "Panel", "B", "B1", "A", "Popup", "P1", "Overlay", "O1"}},
      {"a nested canvas switched off",
       [this] { popupCanvas->setEnabled(false); },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1"}},
      {"a root canvas sorted below",
       [this] { overlayCanvas->sortOrder = -1; },
       {"Overlay", "O1", "Canvas", "Panel", "B", "B1", "A"}},
      {"equal sort orders keep the hierarchy's order",
       [this] { overlayCanvas->sortOrder = 0; },
       {"Canvas", "Panel", "B", "B1", "A", "Overlay", "O1"}},
      {"a root canvas switched off", [this] { overlayCanvas->setEnabled(false); }, {"Canvas", "Panel", "B", "B1", "A"}},
      {"the screen resized", [this] { world.input().setScreenSize(1080, 1920); }, {"Canvas", "Panel", "B", "B1", "A"}},
  };
  // One builder serves all the steps, so anything it wrongly carries over from an earlier world
  // shows up as a difference from the fresh collection.
  UiTreeBuilder kept;
  (void)kept.collect(world);  // warm, so that every later call reuses its storage
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    // No frame is run between the change and the collection, so the builder has to notice the
    // change by itself.
    step.apply();
    const std::vector<UiNode>& tree = kept.collect(world);
    EXPECT_EQ(names(tree), step.expected);
    // The fresh collection exposes stale data in the kept builder; the check after it holds the
    // nodes against the objects themselves.
    expectSameTree(tree, collectUi(world));
    expectNodesAgreeWithTheirObjects(tree);
  }
}

TEST_F(UiTreeTest, NodesTakeTheirPartsAsTheObjectsShowThem) {
  // A second RectTransform does not move the element (the first one lays it out), a destroyed
  // group no longer fades, and a mask clips only what is below it.
  auto& second = a->addComponent<RectTransform>();
  // Would move A by 500 each way if the second transform were the one used; A is expected to stay
  // at the origin.
  second.anchoredPosition = Vec2(500.0f);
  auto& doomed = a->addComponent<CanvasGroup>();
  // Multiplies with Panel's 0.5, which gives the 0.05 expected below.
  doomed.alpha = 0.1f;
  UiTreeBuilder kept;
  // Returns a copy of the node. A missing object is recorded as a failure and gives an empty node,
  // so the test carries on.
  auto nodeOf = [&](const std::vector<UiNode>& tree, const GameObject* o) {
    for (const UiNode& n : tree)
      if (n.object == o) return n;
    ADD_FAILURE() << o->name() << " is not in the tree";
    return UiNode{};
  };
  // A copy rather than a reference, so that later calls to collect, which reuse the builder's
  // storage, leave these nodes as they were.
  const std::vector<UiNode> before = kept.collect(world);
  expectNodesAgreeWithTheirObjects(before);
  expectRect(nodeOf(before, a).canvasRect, Rect{0, 0, 100, 100}, "laid out by its first RectTransform");
  EXPECT_FLOAT_EQ(nodeOf(before, a).alpha, 0.05f);
  EXPECT_FALSE(nodeOf(before, b).clip.has_value()) << "a mask clips what is below it, not itself";
  // B1's clip is B's whole rectangle, not the part of B1 that can be seen.
  expectRect(*nodeOf(before, b1).clip, Rect{200, 0, 100, 100});

  // From here the group is only marked. Its fade must already be gone, leaving Panel's 0.5, and
  // removing it for good with applyPending must change nothing more.
  world.destroy(doomed);
  const std::vector<UiNode> marked = kept.collect(world);
  expectSameTree(marked, collectUi(world));
  EXPECT_FLOAT_EQ(nodeOf(marked, a).alpha, 0.5f) << "destroyed, still on its object until the frame ends";
  world.applyPending();
  const std::vector<UiNode>& after = kept.collect(world);
  expectSameTree(after, collectUi(world));
  EXPECT_FLOAT_EQ(nodeOf(after, a).alpha, 0.5f);
}

// The tree is collected again before each look, with no frame in between, so every switch must
// take effect at once.
TEST_F(UiTreeTest, HitsFollowTargetsGroupsAndMasks) {
  UiTreeBuilder kept;
  const Vec2 onA{50, 50};
  // Inside B1, which reaches 350 and 150, but beyond B, which ends at 300 and 100; Panel lies
  // under both.
  const Vec2 onB1OutsideB{320, 120};
  const Vec2 onB1InsideB{260, 60};
  EXPECT_EQ(hitNames(kept.collect(world), onA), (std::vector<std::string>{"A", "Panel"}));
  EXPECT_EQ(hitNames(kept.collect(world), onB1OutsideB), std::vector<std::string>{"Panel"}) << "B1 clipped by B";
  EXPECT_EQ(hitNames(kept.collect(world), onB1InsideB), (std::vector<std::string>{"B1", "B", "Panel"}));

  imageA->raycastTarget = false;
  EXPECT_EQ(hitNames(kept.collect(world), onA), std::vector<std::string>{"Panel"});
  // Put back before the next change, so that each reason for missing A is tested alone.
  imageA->raycastTarget = true;
  imageA->setEnabled(false);
  EXPECT_EQ(hitNames(kept.collect(world), onA), std::vector<std::string>{"Panel"}) << "a disabled graphic";
  imageA->setEnabled(true);
  // With the mask off, the part of B1 outside B can be hit; B itself still does not reach this
  // point.
  mask->setEnabled(false);
  EXPECT_EQ(hitNames(kept.collect(world), onB1OutsideB), (std::vector<std::string>{"B1", "Panel"}));
  // The group covers Panel and everything below it, so neither A nor Panel answers, and nothing
  // else lies at this point.
  group->blocksRaycasts = false;
  EXPECT_TRUE(hitNames(kept.collect(world), onA).empty());
}

// Presses: counts pointer-downs.
struct Presses : Behaviour<Presses>, PointerHandler {
  static constexpr std::string_view kTypeName = "Presses";
  int downs = 0;
  void onPointerDown(const PointerEvent&) override { ++downs; }
};

// Runs a reaction when its touch goes down, comes up or drags.
struct Reacts : Behaviour<Reacts>, PointerHandler, DragHandler {
  static constexpr std::string_view kTypeName = "Reacts";
  enum class On { Down, Up, Drag };
  On on = On::Down;
  std::function<void()> reaction;
  void onPointerDown(const PointerEvent&) override { react(On::Down); }
  void onPointerUp(const PointerEvent&) override { react(On::Up); }
  // Lets a drag start with the first movement, so the single move in the drag case reaches onDrag
  // in the frame it is queued for.
  bool usesDragThreshold() const override { return false; }
  void onDrag(const PointerEvent&) override { react(On::Drag); }
  void react(On what) {
    // Other kinds of event are ignored, so lifting the finger during clean-up sets nothing off in
    // the press and drag cases. An unset reaction is skipped, as calling an empty std::function
    // throws.
    if (what == on && reaction) reaction();
  }
};

TEST_F(UiTest, ATouchSeesWhatAnEarlierTouchOfTheSameFrameChanged) {
  // The first finger's handler opens a shield over the button: a second finger landing in the
  // same frame must find the shield, which was not on screen when the first finger was hit-tested.
  struct Case {
    const char* what;
    Reacts::On on;
    std::function<void(Input&)> before;  // the frame before, for the first finger
    std::function<void(Input&)> first;   // the first finger, in the same frame as the second
  };
  // A press needs nothing beforehand, but a release or a drag needs the first finger already down
  // on the button, which the extra frame provides.
  const Case cases[]{
      {"on a press", Reacts::On::Down, [](Input&) {},
       [](Input& in) {
         in.queueTouchDown(1, {100, 100});
       }},
      {"on a release", Reacts::On::Up,
       [](Input& in) {
         in.queueTouchDown(1, {100, 100});
       },
       [](Input& in) {
         in.queueTouchUp(1, {100, 100});
       }},
      {"on a drag", Reacts::On::Drag,
       [](Input& in) {
         in.queueTouchDown(1, {100, 100});
       },
       [](Input& in) {
         in.queueTouchMove(1, {140, 100});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& button = box("Button", Rect{0, 0, 300, 300});
    button.addComponent<Image>();
    auto& reacts = button.addComponent<Reacts>();
    // Covers the same area as the button and is created after it, so it lies on top once active.
    GameObject& shield = box("Shield", Rect{0, 0, 300, 300});
    shield.addComponent<Image>();
    auto& presses = shield.addComponent<Presses>();
    // Switched off before any frame runs, so the first finger finds the button and not the shield.
    shield.setActive(false);
    reacts.on = c.on;
    // Captures the local `shield` by reference, which holds because the button is destroyed before
    // this pass of the loop ends.
    reacts.reaction = [&] { shield.setActive(true); };
    frame();

    c.before(world.input());
    frame();
    c.first(world.input());
    // Queued after the first finger's event and handled in the same frame; the other way round,
    // the second finger would land before the shield opened.
    world.input().queueTouchDown(2, {120, 120});
    frame();
    // Shows that the reaction ran, so a wrong count in the next check points to the hit test and
    // not to a handler that never fired.
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_EQ(presses.downs, 1) << "the second touch lands on what the first one opened";

    world.input().queueTouchUp(1, {100, 100});
    world.input().queueTouchUp(2, {120, 120});
    // Lets the releases be handled while the button and the shield still exist, so no finger is
    // left down for the next case.
    frames(2);
    world.destroy(button);
    world.destroy(shield);
    // Removes both objects now, so the next case does not start with an active shield lying over
    // the same area.
    world.applyPending();
  }
}

}  // namespace
}  // namespace tb::test
