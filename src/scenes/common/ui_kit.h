#pragma once
// Building blocks for interface layouts. Positions are written as the layouts are designed on
// the 720x1280 reference canvas: from the parent's top-left corner, x to the right and y
// downwards as negative values, for the element's centre.
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace tb {
class GameObject;
class World;
}  // namespace tb

namespace tb::scenes::ui {

inline const Colour kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline const Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Colour kPanel{0.13f, 0.16f, 0.24f, 0.92f};
inline const Colour kButton{0.98f, 0.72f, 0.20f, 1.0f};
inline const Colour kDark{0.10f, 0.10f, 0.12f, 1.0f};

// A screen-space interface root: the reference canvas fits the window, elements keep to the edge
// they were designed near (see edge_anchors.h).
GameObject& canvas(World& world, const std::string& name, int sortOrder = 0);

// For a panel the run's code places by fixed numbers from the top-left corner (the start-point
// and back-score panels): anchors it to the top centre instead, with the pivot those numbers
// need to centre it, so it sits in the middle of a canvas of any width.
void centreAcross(GameObject& element);

// ---- Option-struct builders --------------------------------------------------------------
// One struct per kind of element, filled with designated initializers, so a call reads as a
// layout (`ui::button(panel, {.name = "ShopButton", .caption = "SHOP", .at = {360, -900},
// .size = {300, 110}, .onClick = ...})`).
// `anchor` is the point of the parent the element is placed from (0,1 = top-left, the
// default; 1,1 = top-right; 0.5,0 = bottom-centre): `at` is the offset of the element's pivot
// (its centre unless `pivot` says otherwise) from it, so elements anchored to an edge stay on
// that edge whatever the canvas's shape.

struct ElementOptions {
  std::string name{};
  Vec2 at{0.0f};
  Vec2 size{0.0f};
  Vec2 anchor{0.0f, 1.0f};
  Vec2 pivot{0.5f};
};
// An element stretched over its parent, or over a share of it (anchors from min to max).
struct StretchOptions {
  std::string name{};
  Vec2 anchorMin{0.0f};
  Vec2 anchorMax{1.0f};
};
// A drawn picture; `catchesTaps` makes it a raycast target (panels swallow taps meant for the run).
struct ImageOptions {
  std::string name{};
  Vec2 at{0.0f};
  Vec2 size{0.0f};
  Vec2 anchor{0.0f, 1.0f};
  Vec2 pivot{0.5f};
  std::string sprite = "panel";
  Colour colour = kWhite;
  bool catchesTaps = false;
};
// A tinted panel that catches taps.
struct PanelOptions {
  std::string name{};
  Vec2 at{0.0f};
  Vec2 size{0.0f};
  Vec2 anchor{0.0f, 1.0f};
  Colour colour = kPanel;
};
struct LabelOptions {
  std::string name{};
  std::string text{};
  Vec2 at{0.0f};
  Vec2 size{0.0f};
  Vec2 anchor{0.0f, 1.0f};
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Colour colour = kWhite;
};
// A button with a caption ("Text" child) and its click sound.
struct ButtonOptions {
  std::string name{};
  std::string caption{};  // empty: no "Text" child
  Vec2 at{0.0f};
  Vec2 size{0.0f};
  Vec2 anchor{0.0f, 1.0f};
  std::function<void()> onClick{};  // may be empty and be bound later
  Colour colour = kButton;
  std::string sprite = "button";
  int fontSize = 36;
  bool vibrate = false;  // the click also taps the vibration, when the player has it on
};
// A holder with one button filling it, so the holder is what its owner shows and hides.
struct ButtonPanelOptions {
  std::string name{};        // the holder
  std::string buttonName{};  // the button inside it
  std::string caption{};     // empty: no "Text" child
  Vec2 at{0.0f};
  Vec2 size{300.0f, 100.0f};
  Vec2 anchor{0.0f, 1.0f};
  std::function<void()> onClick{};
  std::string sprite = "button";
};

// A horizontal slider: its track catches the taps, the fill and the round handle follow the value.
struct SliderOptions {
  std::string name{};
  Vec2 at{0.0f};
  Vec2 size{0.0f};
  Vec2 anchor{0.0f, 1.0f};
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = true;
  Colour track{0.25f, 0.28f, 0.36f, 1.0f};
  Colour fill = kButton;
};

GameObject& element(GameObject& parent, const ElementOptions& options);
GameObject& stretched(GameObject& parent, const StretchOptions& options);
GameObject& image(GameObject& parent, const ImageOptions& options);
GameObject& panel(GameObject& parent, const PanelOptions& options);
GameObject& label(GameObject& parent, const LabelOptions& options);
GameObject& button(GameObject& parent, ButtonOptions options);
GameObject& buttonPanel(GameObject& parent, ButtonPanelOptions options);
GameObject& slider(GameObject& parent, const SliderOptions& options);

// Hides an element built for later and hands back the reference its owner keeps.
Ref<GameObject> hidden(GameObject& element);

}  // namespace tb::scenes::ui
