#pragma once
// The root of an interface: a screen-space layer laid out on a reference resolution and scaled
// to the screen. Canvas units have their origin at the bottom-left corner of the screen.
//
// Scaling matches the screen width by default (matchWidthOrHeight = 0): the game is portrait,
// its layouts are designed across the width, and a taller phone simply shows more height.
// 1 matches the height; values between blend the two on a log scale. `expand` instead fits the
// whole reference canvas on any screen, matching the smaller side: a landscape window shows the
// full height of a portrait layout with room to the sides.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class GameObject;

class Canvas final : public Behaviour<Canvas> {
 public:
  static constexpr std::string_view kTypeName = "Canvas";
  static void reflect(Reflector<Canvas>& r);

  // Canvases draw in ascending sort order, then in hierarchy order; the last drawn is on top.
  int sortOrder = 0;
  // A canvas inside another draws as part of it unless it overrides the sorting.
  bool overrideSorting = false;
  float referenceWidth = 720.0f;
  float referenceHeight = 1280.0f;
  float matchWidthOrHeight = 0.0f;
  bool expand = false;

  bool isRootCanvas() const;
  const Canvas& rootCanvas() const;
  // Screen pixels per canvas unit, from the world's screen size.
  float scaleFactor() const;
  // The canvas in canvas units.
  Vec2 size() const;
  Vec2 screenToCanvas(Vec2 screenPixels) const { return screenPixels / rootCanvas().scaleFactor(); }
  Vec2 canvasToScreen(Vec2 canvasUnits) const { return canvasUnits * rootCanvas().scaleFactor(); }
  // Whether the canvas's sort order places it in a bucket of its own.
  bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
};

// Screen pixels per reference unit for a screen of `screen` pixels.
float canvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
// The same when the whole reference must fit: the smaller of the two ratios.
float expandScaleFactor(Vec2 screen, Vec2 reference);

// The nearest canvas at or above the object, or null when it is not part of an interface.
const Canvas* canvasOf(const GameObject& object);

}  // namespace tb
