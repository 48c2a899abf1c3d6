/*
 * Works out how many screen pixels one canvas unit covers and derives canvas sizes from it. Nested
 * canvases defer to the topmost canvas above them, so a whole hierarchy shares one scale. The two
 * free scale functions hold the arithmetic and need no world.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

void Canvas::reflect(Reflector<Canvas>& r) {
  r.field("sortOrder", &Canvas::sortOrder)
      .field("overrideSorting", &Canvas::overrideSorting)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("expand", &Canvas::expand)
      .property("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });
}

float canvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
  // A zero-sized window (minimised) must not produce infinities downstream.
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  const float t = clamp01(match);
  // Blending logarithms makes doubling and halving cancel out: width ratio 2 and height ratio 0.5
  // at match 0.5 give logs 1 and -1, their mean 0, and a scale of 1.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(lerp(logWidth, logHeight, t));
}

float expandScaleFactor(Vec2 screen, Vec2 reference) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent because it would otherwise find this canvas itself.
  const GameObject* parent = gameObject().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Runs to the top without stopping at the first canvas, so the outermost one wins.
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (const Canvas* c = o->getComponent<Canvas>()) root = c;
  return *root;
}

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  const Input& in = gameObject().world().input();
  const Vec2 screen(in.screenWidth(), in.screenHeight()), reference(root.referenceWidth, root.referenceHeight);
  return root.expand ? expandScaleFactor(screen, reference)
                     : canvasScaleFactor(screen, reference, root.matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  const Input& in = gameObject().world().input();
  // A 1080x2400 screen at scale 1.5 gives 720x1600 units.
  return Vec2(in.screenWidth(), in.screenHeight()) / scaleFactor();
}

const Canvas* canvasOf(const GameObject& object) { return object.getComponentInParent<Canvas>(); }

}  // namespace tb
