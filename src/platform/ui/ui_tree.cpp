/*
 * Flattens the interface's object tree into one list in draw order. collect() opens a bucket for
 * each enabled root canvas and walks its objects depth first, each adding its node before its
 * children; a nested canvas that overrides sorting diverts its subtree into a bucket of its own.
 * The buckets are then sorted and joined into tree_. Frame, clip and group state travel down the
 * walk as arguments, so one sibling's mask or group does not reach the next.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_parts.h"

namespace tb {

namespace {

Rect scaled(const Rect& r, float k) { return Rect{r.x * k, r.y * k, r.width * k, r.height * k}; }

}  // namespace

struct UiTreeBuilder::Walk {
  UiTreeBuilder& builder;
  const Canvas* rootCanvas;
  float pixelsPerUnit;

  // `parentFrame` is the frame of the object's parent, or the canvas's for the root.
  void visit(GameObject& o, const UiFrame& parentFrame, std::optional<Rect> clip, GroupState group, std::size_t bucket,
             bool isRoot) {
    const UiParts parts = uiPartsOf(o, group);
    if (!isRoot && parts.canvas) {
      if (!parts.canvas->enabled()) return;
      if (parts.canvas->overrideSorting) bucket = builder.openBucket(parts.canvas->sortOrder);
    }
    const UiFrame frame = isRoot || !parts.layout
                              ? parentFrame
                              : childFrame(parentFrame, *parts.layout, Vec2(o.transform().localScale()));
    Bucket& b = builder.buckets_[bucket];
    UiNode& n = b.nodes.emplace_back();
    n.object = &o;
    n.canvas = rootCanvas;
    n.pixelsPerUnit = pixelsPerUnit;
    n.sortOrder = b.sortOrder;
    n.frame = frame;
    n.canvasRect = frame.canvasRect();
    n.clip = clip;
    n.alpha = parts.group.alpha;
    n.interactable = parts.group.interactable;
    n.blocksRaycasts = parts.group.blocksRaycasts;

    // The object's own node keeps the clip from above; its mask narrows only what its children
    // get. b and n must not be used past this point, since a child's visit can grow the bucket's
    // nodes or buckets_ and leave both references dangling.
    if (parts.mask && parts.mask->enabled()) clip = clip ? clip->intersection(n.canvasRect) : n.canvasRect;
    // Children may be added while the game runs; index access keeps this safe.
    for (std::size_t i = 0; i < o.childCount(); ++i) {
      GameObject* c = o.child(i);
      if (c && c->activeSelf() && !c->isDestroyed()) visit(*c, frame, clip, parts.group, bucket, false);
    }
  }
};

std::size_t UiTreeBuilder::openBucket(int sortOrder) {
  // Buckets left from an earlier call are reused, and clear() keeps their capacity.
  if (bucketCount_ == buckets_.size()) buckets_.emplace_back();
  Bucket& b = buckets_[bucketCount_];
  b.sortOrder = sortOrder;
  b.nodes.clear();
  return bucketCount_++;
}

const std::vector<UiNode>& UiTreeBuilder::collect(World& world) {
  bucketCount_ = 0;
  for (Canvas* c : world.enabledComponents<Canvas>()) {
    if (!c->isRootCanvas()) continue;
    Walk walk{*this, c, c->scaleFactor()};
    walk.visit(c->gameObject(), canvasFrame(*c), std::nullopt, GroupState{}, openBucket(c->sortOrder), true);
  }
  // Buckets draw by sort order; equal orders keep the order they were opened in.
  order_.resize(bucketCount_);
  for (std::size_t i = 0; i < bucketCount_; ++i) order_[i] = i;
  // Sorting indices leaves the buckets and their storage in place: sort orders 0, 5, 0 give 0, 2,
  // 1.
  std::stable_sort(order_.begin(), order_.end(),
                   [&](std::size_t a, std::size_t b) { return buckets_[a].sortOrder < buckets_[b].sortOrder; });
  tree_.clear();
  for (std::size_t i : order_) tree_.insert(tree_.end(), buckets_[i].nodes.begin(), buckets_[i].nodes.end());
  return tree_;
}

Rect UiNode::screenRect() const { return scaled(canvasRect, pixelsPerUnit); }

std::optional<Rect> UiNode::screenClip() const {
  if (!clip) return std::nullopt;
  return scaled(*clip, pixelsPerUnit);
}

bool UiNode::containsScreenPoint(Vec2 p) const {
  const Vec2 q = p / pixelsPerUnit;
  return canvasRect.contains(q) && (!clip || clip->contains(q));
}

// Returns a copy, because the builder and the list it owns end with this statement.
std::vector<UiNode> collectUi(World& world) { return UiTreeBuilder().collect(world); }

}  // namespace tb
