#include "scenes/common/ui_kit.h"

#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "sharing/click_sound.h"

namespace tb::scenes::ui {

namespace {

// Every button of the game clicks; the front end synthesises the sound by this name.
constexpr float kClickSeconds = 0.12f;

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
  root.addComponent<Canvas>().sortOrder = sortOrder;
  return root;
}

GameObject& element(World& world, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& o = world.createObject(name, &parent);
  o.setLayer(layers::UI);
  auto& rect = o.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = Vec2(0.0f, 1.0f);
  rect.pivot = Vec2(0.5f);
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

GameObject& stretched(World& world, GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax) {
  GameObject& o = world.createObject(name, &parent);
  o.setLayer(layers::UI);
  auto& rect = o.addComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = Vec2(0.0f);
  return o;
}

GameObject& image(World& world, GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                  const std::string& sprite, Colour colour, bool catchesTaps) {
  GameObject& o = element(world, parent, name, at, size);
  auto& img = o.addComponent<Image>();
  img.sprite = sprite;
  img.color = colour;
  img.raycastTarget = catchesTaps;
  return o;
}

GameObject& panel(World& world, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Colour colour) {
  return image(world, parent, name, at, size, "panel", colour, true);
}

GameObject& label(World& world, GameObject& parent, const std::string& name, const std::string& text, Vec2 at,
                  Vec2 size, int fontSize, TextAnchor alignment, Colour colour) {
  GameObject& o = element(world, parent, name, at, size);
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = colour;
  t.bestFit = true;
  t.maxSize = fontSize;
  return o;
}

GameObject& button(World& world, GameObject& parent, const std::string& name, const std::string& caption, Vec2 at,
                   Vec2 size, std::function<void()> onClick, Colour colour, const std::string& sprite) {
  GameObject& o = image(world, parent, name, at, size, sprite, colour, true);
  auto& b = o.addComponent<Button>();
  if (onClick) b.onClick.addListener(std::move(onClick));
  addClick(o, false);
  if (!caption.empty()) {
    GameObject& text =
        label(world, o, "Text", caption, size * Vec2(0.5f, -0.5f), size, 36, TextAnchor::MiddleCenter, kDark);
    (void)text;
  }
  return o;
}

GameObject& element(GameObject& parent, const ElementOptions& o) {
  GameObject& e = element(parent.world(), parent, o.name, o.at, o.size);
  auto* rect = e.getComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = o.anchor;
  return e;
}

GameObject& image(GameObject& parent, const ImageOptions& o) {
  GameObject& e = element(parent, {.name = o.name, .at = o.at, .size = o.size, .anchor = o.anchor});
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
  t.bestFit = true;
  t.maxSize = o.fontSize;
  return e;
}

GameObject& button(GameObject& parent, ButtonOptions o) {
  GameObject& e = image(parent, {.name = o.name,
                                 .at = o.at,
                                 .size = o.size,
                                 .anchor = o.anchor,
                                 .sprite = o.sprite,
                                 .colour = o.colour,
                                 .catchesTaps = true});
  auto& b = e.addComponent<Button>();
  if (o.onClick) b.onClick.addListener(std::move(o.onClick));
  addClick(e, o.vibrate);
  if (!o.caption.empty())
    label(e, {.name = "Text",
              .text = o.caption,
              .at = o.size * Vec2(0.5f, -0.5f),
              .size = o.size,
              .fontSize = o.fontSize,
              .colour = kDark});
  return e;
}

Ref<GameObject> hidden(GameObject& element) {
  element.setActive(false);
  return element.ref();
}

}  // namespace tb::scenes::ui
