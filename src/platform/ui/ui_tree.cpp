/*
 * Flattens the enabled canvases into one list of nodes in draw order. Each root canvas is walked
 * depth first, with the frame, clip, group state and bucket handed down as arguments, so a change
 * reaches a subtree and not its siblings. Buckets hold the nodes of one sort order source, and are
 * sorted and joined at the end. Rectangles stay in canvas units until a node's screen methods
 * scale them.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"

namespace tb {

namespace {

Rect scaled(const Rect& r, float k) { return Rect{r.x * k, r.y * k, r.width * k, r.height * k}; }

struct Bucket {
  int sortOrder;
  std::vector<UiNode> nodes;
};

class Collector {
 public:
  void root(GameObject& object, const Canvas& canvas) {
    rootCanvas_ = &canvas;
    pixelsPerUnit_ = canvas.scaleFactor();
    walk(object, canvasFrame(canvas), std::nullopt, GroupState{}, openBucket(canvas.sortOrder), true);
  }

  std::vector<UiNode> result() {
    // The sort must be stable: canvases of equal order keep the order in which they were opened.
    std::stable_sort(buckets_.begin(), buckets_.end(),
                     [](const Bucket& a, const Bucket& b) { return a.sortOrder < b.sortOrder; });
    std::vector<UiNode> out;
    for (auto& b : buckets_) out.insert(out.end(), b.nodes.begin(), b.nodes.end());
    return out;
  }

 private:
  std::size_t openBucket(int sortOrder) {
    buckets_.push_back(Bucket{sortOrder, {}});
    // An index and not a reference, because opening another bucket during the walk may move the
    // existing ones.
    return buckets_.size() - 1;
  }

  void walk(GameObject& o, const UiFrame& frame, std::optional<Rect> clip, GroupState group, std::size_t bucket,
            bool isRoot) {
    if (!isRoot) {
      if (const Canvas* nested = o.getComponent<Canvas>()) {
        if (!nested->enabled()) return;
        // With a root of order 0 and a nested canvas of order 5, the nested subtree draws after
        // the rest of the root, while later siblings still go to the root's bucket.
        if (nested->overrideSorting) bucket = openBucket(nested->sortOrder);
      }
    }
    group = combineGroup(group, o);
    UiNode n;
    n.object = &o;
    n.canvas = rootCanvas_;
    n.pixelsPerUnit = pixelsPerUnit_;
    n.sortOrder = buckets_[bucket].sortOrder;
    n.frame = frame;
    n.canvasRect = frame.canvasRect();
    n.clip = clip;
    n.alpha = group.alpha;
    n.interactable = group.interactable;
    n.blocksRaycasts = group.blocksRaycasts;
    buckets_[bucket].nodes.push_back(n);

    // Done after the node is stored, so a mask clips its children and not its own object. Nested
    // masks narrow the clip to their intersection.
    if (const RectMask* mask = o.getComponent<RectMask>(); mask && mask->enabled())
      clip = clip ? clip->intersection(n.canvasRect) : n.canvasRect;
    // Children may be added while the game runs; index access keeps this safe.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
      GameObject* c = o.child(i);
      if (c && c->activeSelf() && !c->isDestroyed()) walk(*c, childFrame(frame, *c), clip, group, bucket, false);
    }
  }

  std::vector<Bucket> buckets_;
  const Canvas* rootCanvas_ = nullptr;
  float pixelsPerUnit_ = 1.0f;
};

}  // namespace

Rect UiNode::screenRect() const { return scaled(canvasRect, pixelsPerUnit); }

std::optional<Rect> UiNode::screenClip() const {
  if (!clip) return std::nullopt;
  return scaled(*clip, pixelsPerUnit);
}

bool UiNode::containsScreenPoint(Vec2 p) const {
  // At 2 pixels per unit, the pixel (100, 60) is tested as (50, 30).
  const Vec2 q = p / pixelsPerUnit;
  return canvasRect.contains(q) && (!clip || clip->contains(q));
}

std::vector<UiNode> collectUi(World& world) {
  Collector collector;
  for (Canvas* c : world.enabledComponents<Canvas>())
    if (c->isRootCanvas()) collector.root(c->gameObject(), *c);
  return collector.result();
}

}  // namespace tb
