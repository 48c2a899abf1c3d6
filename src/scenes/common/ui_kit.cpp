/*
 * Turns option structs into interface objects. element() creates the object with its UI layer and
 * rectangle, image() and label() add a graphic to that, and the panel, button and slider builders
 * are composed from them. The builders return the object they made, so callers can nest further
 * elements under it or keep a reference; buttonPanel() returns the holder rather than the button.
 */
#include "scenes/common/ui_kit.h"

#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "scenes/common/edge_anchors.h"
#include "sharing/click_sound.h"

namespace tb::scenes::ui {

namespace {

// Every button of the game clicks; the front end synthesises the sound by this name.
constexpr float kClickSeconds = 0.12f;

// The clip is created on the first call and shared by all buttons after that, since it carries
// nothing specific to one button. Only the vibrate flag differs from button to button.
void addClick(GameObject& button, bool vibrate) {
  static const AudioClipRef click = [] {
    AudioClip clip;
    clip.name = "click";
    clip.length = kClickSeconds;
    return std::make_shared<const AudioClip>(std::move(clip));
  }();
  auto& c = button.addComponent<clickSound>();
  c.sound = click;
  c.vibrate = vibrate;
}

}  // namespace

GameObject& canvas(World& world, const std::string& name, int sortOrder) {
  GameObject& root = world.createObject(name);
  root.setLayer(layers::UI);
  auto& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = sortOrder;
  // The whole reference canvas fits any window; what lies near an edge stays at that edge.
  canvas.expand = true;
  // The reference size is read from the canvas just created, so the edge logic and the canvas
  // agree on the same layout size.
  root.addComponent<EdgeAnchors>().reference = {canvas.referenceWidth, canvas.referenceHeight};
  return root;
}

void centreAcross(GameObject& element) {
  RectTransform* rect = element.getComponent<RectTransform>();
  // The width is the divisor below, so an element without a positive width is left as it was.
  if (!rect || rect->sizeDelta.x <= 0.0f) return;
  const float x = rect->anchoredPosition.x, width = rect->sizeDelta.x;
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
  // The position is kept and the pivot absorbs it. With x = 360 and width 600 the pivot becomes
  // 660 / 600 = 1.1, and the centre lies at 360 + (0.5 - 1.1) * 600 = 0 from the parent's middle.
  // The result holds only while x and the width keep the values read here.
  rect->pivot.x = (x + width * 0.5f) / width;
}

GameObject& element(GameObject& parent, const ElementOptions& o) {
  GameObject& e = parent.world().createObject(o.name, &parent);
  e.setLayer(layers::UI);
  auto& rect = e.addComponent<RectTransform>();
  // Both anchors share one point, so sizeDelta is the element's full size and does not depend on
  // the parent's.
  rect.anchorMin = rect.anchorMax = o.anchor;
  rect.pivot = o.pivot;
  rect.anchoredPosition = o.at;
  rect.sizeDelta = o.size;
  return e;
}

GameObject& stretched(GameObject& parent, const StretchOptions& o) {
  GameObject& e = parent.world().createObject(o.name, &parent);
  e.setLayer(layers::UI);
  auto& rect = e.addComponent<RectTransform>();
  rect.anchorMin = o.anchorMin;
  rect.anchorMax = o.anchorMax;
  // Here the anchors span an area and sizeDelta is added to it, so zero makes the element cover
  // exactly its share of the parent.
  rect.sizeDelta = Vec2(0.0f);
  return e;
}

GameObject& image(GameObject& parent, const ImageOptions& o) {
  GameObject& e = element(parent, {.name = o.name, .at = o.at, .size = o.size, .anchor = o.anchor, .pivot = o.pivot});
  auto& img = e.addComponent<Image>();
  img.sprite = o.sprite;
  img.color = o.colour;
  img.raycastTarget = o.catchesTaps;
  return e;
}

GameObject& panel(GameObject& parent, const PanelOptions& o) {
  return image(parent, {.name = o.name,
                        .at = o.at,
                        .size = o.size,
                        .anchor = o.anchor,
                        .sprite = "panel",
                        .colour = o.colour,
                        .catchesTaps = true});
}

GameObject& label(GameObject& parent, const LabelOptions& o) {
  GameObject& e = element(parent, {.name = o.name, .at = o.at, .size = o.size, .anchor = o.anchor});
  auto& t = e.addComponent<Text>();
  t.text = o.text;
  t.fontSize = o.fontSize;
  t.alignment = o.alignment;
  t.color = o.colour;
  // Long text shrinks to stay in its box, while maxSize keeps short text from growing beyond the
  // requested size.
  t.bestFit = true;
  t.maxSize = o.fontSize;
  return e;
}

// The options are taken by value so that the callback can be moved into the button.
GameObject& button(GameObject& parent, ButtonOptions o) {
  GameObject& e = image(parent, {.name = o.name,
                                 .at = o.at,
                                 .size = o.size,
                                 .anchor = o.anchor,
                                 .sprite = o.sprite,
                                 .colour = o.colour,
                                 .catchesTaps = true});
  auto& b = e.addComponent<Button>();
  // An empty function is not registered, so a button that is bound later does not call an empty
  // target when clicked.
  if (o.onClick) b.onClick.addListener(std::move(o.onClick));
  addClick(e, o.vibrate);
  // The caption covers the whole button. Children are placed from the top-left corner with y going
  // down as negative, so a 300x110 button has its caption centred at (150, -55).
  if (!o.caption.empty())
    label(e, {.name = "Text",
              .text = o.caption,
              .at = o.size * Vec2(0.5f, -0.5f),
              .size = o.size,
              .fontSize = o.fontSize,
              .colour = kDark});
  return e;
}

GameObject& buttonPanel(GameObject& parent, ButtonPanelOptions o) {
  GameObject& holder = element(parent, {.name = o.name, .at = o.at, .size = o.size, .anchor = o.anchor});
  button(holder, {.name = o.buttonName,
                  .caption = o.caption,
                  .at = o.size * Vec2(0.5f, -0.5f),
                  .size = o.size,
                  .onClick = std::move(o.onClick),
                  .sprite = o.sprite});
  return holder;
}

GameObject& slider(GameObject& parent, const SliderOptions& o) {
  GameObject& track = image(parent, {.name = o.name,
                                     .at = o.at,
                                     .size = o.size,
                                     .anchor = o.anchor,
                                     .sprite = "bar",
                                     .colour = o.track,
                                     .catchesTaps = true});
  GameObject& fill = stretched(track, {.name = "Fill"});
  auto& fillImage = fill.addComponent<Image>();
  fillImage.sprite = "bar";
  fillImage.color = o.fill;
  fillImage.raycastTarget = false;  // the track takes the taps
  // The handle is larger than the track is high: a track 20 high gets a handle of 36, which stands
  // out 8 above and 8 below.
  const float knob = o.size.y * 1.8f;
  GameObject& handle = image(
      track, {.name = "Handle", .size = {knob, knob}, .anchor = {0.0f, 0.5f}, .sprite = "circle", .colour = kWhite});
  auto& s = track.addComponent<Slider>();
  s.minValue = o.minValue;
  s.maxValue = o.maxValue;
  s.wholeNumbers = o.wholeNumbers;
  s.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
  s.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
  // Set after the range and both rectangles, so the starting value is applied with them in place,
  // and without notifying listeners.
  s.setValueWithoutNotify(o.minValue);
  return track;
}

Ref<GameObject> hidden(GameObject& element) {
  element.setActive(false);
  return element.ref();
}

}  // namespace tb::scenes::ui
