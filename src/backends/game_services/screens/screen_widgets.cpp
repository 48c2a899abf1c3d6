/*
 * Builds the widgets of the screens out of game objects and components, and positions them by
 * anchors and offsets. element() is the base: labels, buttons, fields and scroll views start from
 * an object that fills its parent, and a place function then narrows it. Offsets count upwards and
 * to the right from the anchors, so distances from a top or right edge are negated. The functions
 * keep no state, and the objects belong to the world under the given parent.
 */
#include "backends/game_services/screens/screen_widgets.h"

#include "platform/core/world.h"

namespace tb::screens {

namespace {

// Reuses the transform that element() already added, and adds one only to objects made without it.
RectTransform& rectOf(GameObject& element) {
  auto* t = element.getComponent<RectTransform>();
  return t ? *t : element.addComponent<RectTransform>();
}

void anchor(RectTransform& t, Vec2 min, Vec2 max) {
  t.anchorMin = min;
  t.anchorMax = max;
}

}  // namespace

void placeFromTop(GameObject& element, float top, float height, float left, float right) {
  RectTransform& t = rectOf(element);
  anchor(t, {0.0f, 1.0f}, {1.0f, 1.0f});
  // With `top` 170 and `height` 44 the band runs from -214 to -170, measured from the parent's top
  // edge.
  t.setOffsets({left, -top - height}, {-right, -top});
}

void placeFromBottom(GameObject& element, float bottom, float width, float height) {
  RectTransform& t = rectOf(element);
  anchor(t, {0.5f, 0.0f}, {0.5f, 0.0f});
  // The anchor is a single point at the middle of the bottom edge, so a width of 320 reaches from
  // -160 to 160 around it.
  t.setOffsets({-width * 0.5f, bottom}, {width * 0.5f, bottom + height});
}

void placeInset(GameObject& element, float left, float top, float right, float bottom) {
  RectTransform& t = rectOf(element);
  anchor(t, {0.0f, 0.0f}, {1.0f, 1.0f});
  // The anchors span the whole parent, so the element resizes with it and the four distances stay
  // fixed.
  t.setOffsets({left, bottom}, {-right, -top});
}

void placeColumnLeft(GameObject& element, float left, float width) {
  RectTransform& t = rectOf(element);
  anchor(t, {0.0f, 0.0f}, {0.0f, 1.0f});
  t.setOffsets({left, 0.0f}, {left + width, 0.0f});
}

void placeColumnRight(GameObject& element, float right, float width) {
  RectTransform& t = rectOf(element);
  anchor(t, {1.0f, 0.0f}, {1.0f, 1.0f});
  // Both anchors lie on the right edge, so the column keeps its width and its distance from that
  // edge when the row gets wider.
  t.setOffsets({-right - width, 0.0f}, {-right, 0.0f});
}

void placeCentred(GameObject& element, float width, float height) {
  RectTransform& t = rectOf(element);
  anchor(t, {0.5f, 0.5f}, {0.5f, 0.5f});
  // The anchored position places the pivot, so the pivot has to be the middle for zero to mean
  // centred.
  t.pivot = Vec2(0.5f);
  t.anchoredPosition = Vec2(0.0f);
  t.sizeDelta = {width, height};
}

void placeCentredColumn(GameObject& element, float width, float top, float bottom) {
  RectTransform& t = rectOf(element);
  anchor(t, {0.5f, 0.0f}, {0.5f, 1.0f});
  // The width is fixed but the height follows the parent: 672 gives -336 to 336 across, with only
  // the margins fixed vertically.
  t.setOffsets({-width * 0.5f, bottom}, {width * 0.5f, -top});
}

GameObject& element(GameObject& parent, std::string name) {
  GameObject& o = parent.world().createObject(std::move(name), &parent);
  // Elements that are never placed, such as the backdrop and a button's text, depend on this
  // stretch to cover their parent.
  o.addComponent<RectTransform>().stretchToParent();
  return o;
}

Image& fillWith(GameObject& element, const Colour& colour, std::string sprite) {
  Image& image = element.addComponent<Image>();
  image.color = colour;
  image.sprite = std::move(sprite);
  return image;
}

Text& label(GameObject& parent, std::string name, std::string text, int fontSize, TextAnchor alignment,
            const Colour& colour) {
  GameObject& o = element(parent, std::move(name));
  Text& t = o.addComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = colour;
  return t;
}

// The caption is a child object named "Text", while the image and the click listener sit on the
// button object itself.
Button& button(GameObject& parent, std::string name, std::string caption, const Colour& colour,
               std::function<void()> onClick) {
  GameObject& o = element(parent, std::move(name));
  fillWith(o, colour, "button");
  Button& b = o.addComponent<Button>();
  b.onClick.addListener(std::move(onClick));
  Text& text = label(o, "Text", std::move(caption), 38, TextAnchor::MiddleCenter);
  text.wrap = false;
  text.bestFit = true;  // long captions shrink rather than run past the button
  text.minSize = 24;
  text.maxSize = 38;
  return b;
}

// The object carries the background and the InputField, with two child labels for the typed text
// and the hint. The field is tied to them through its `textComponent` and `placeholder` Refs.
FieldParts inputField(GameObject& parent, std::string name, std::string placeholder, int characterLimit, bool secret) {
  GameObject& o = element(parent, std::move(name));
  fillWith(o, palette::kField);
  InputField& field = o.addComponent<InputField>();
  field.characterLimit = characterLimit;
  // The tint shows which field has the keyboard.
  field.colors.normalColor = {0.82f, 0.84f, 0.90f, 1.0f};
  field.colors.highlightedColor = {1.0f, 0.97f, 0.82f, 1.0f};

  Text& shown = label(o, "Text", "", 36, TextAnchor::MiddleLeft, palette::kFieldText);
  shown.wrap = false;
  placeInset(shown.gameObject(), 24.0f, 0.0f, 24.0f, 0.0f);
  Text& hint = label(o, "Placeholder", std::move(placeholder), 32, TextAnchor::MiddleLeft, palette::kPlaceholder);
  placeInset(hint.gameObject(), 24.0f, 0.0f, 24.0f, 0.0f);
  field.placeholder = Ref<Component>(&hint);

  // A password field shows dots and never reports its text to probes or listings.
  if (secret) field.contentType = InputField::ContentType::Password;
  field.textComponent = Ref<Text>(&shown);
  // These are plain references, good only while the objects exist; code that needs the field later
  // keeps a Ref, as buildSignIn() does.
  return {field, shown};
}

// The outer object clips and scrolls; the inner "Rows" object is the content that moves and grows
// inside it.
ScrollList scrollList(GameObject& parent, std::string name, float spacing) {
  GameObject& view = element(parent, std::move(name));
  view.addComponent<RectMask>();
  ScrollRect& scroll = view.addComponent<ScrollRect>();

  GameObject& rows = parent.world().createObject("Rows", &view);
  RectTransform& t = rows.addComponent<RectTransform>();
  t.anchorMin = {0.0f, 1.0f};
  t.anchorMax = {1.0f, 1.0f};
  // Pinned by its top edge, so the content grows downwards as rows are added and the first row
  // stays at the top.
  t.pivot = {0.5f, 1.0f};
  t.anchoredPosition = Vec2(0.0f);
  // Zero width here means exactly as wide as the view, since the anchors span it. The height
  // starts at zero and comes from the layout group.
  t.sizeDelta = {0.0f, 0.0f};
  VerticalLayoutGroup& layout = rows.addComponent<VerticalLayoutGroup>();
  layout.spacing = spacing;
  layout.fitHeightToContent = true;
  scroll.content = Ref<RectTransform>(&t);
  return {view, rows};
}

// Expects the `rows` object of a ScrollList, whose layout group does the stacking; only the height
// is chosen here.
GameObject& listRow(GameObject& rows, std::string name, float height, const Colour& background) {
  GameObject& row = rows.world().createObject(std::move(name), &rows);
  RectTransform& t = row.addComponent<RectTransform>();
  t.sizeDelta = {0.0f, height};
  // Rows take drags for the scroll view behind them, so they need a raycast target.
  fillWith(row, background, "rect");
  return row;
}

}  // namespace tb::screens
