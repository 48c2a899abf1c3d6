#pragma once
// Building blocks of the game-services screens: one palette, and widgets placed by their
// distance from the edges of their parent, in units of the 720x1280 reference canvas.
#include <functional>
#include <string>

#include "platform/ui/ui.h"

namespace tb::screens {

namespace palette {
inline const Colour kBackdrop{0.02f, 0.03f, 0.08f, 0.75f};
inline const Colour kPanel{0.12f, 0.15f, 0.26f, 0.98f};
inline const Colour kRow{1.0f, 1.0f, 1.0f, 0.07f};
inline const Colour kOwnRow{1.0f, 0.78f, 0.25f, 0.32f};
inline const Colour kText{0.95f, 0.96f, 1.0f, 1.0f};
inline const Colour kMuted{0.70f, 0.74f, 0.85f, 1.0f};
inline const Colour kError{1.0f, 0.60f, 0.55f, 1.0f};
inline const Colour kGold{1.0f, 0.80f, 0.25f, 1.0f};
inline const Colour kPrimary{0.96f, 0.55f, 0.13f, 1.0f};
inline const Colour kSecondary{0.25f, 0.50f, 0.88f, 1.0f};
inline const Colour kQuiet{0.38f, 0.41f, 0.52f, 1.0f};
inline const Colour kField{1.0f, 1.0f, 1.0f, 1.0f};
inline const Colour kFieldText{0.10f, 0.11f, 0.16f, 1.0f};
inline const Colour kPlaceholder{0.55f, 0.57f, 0.63f, 1.0f};
}  // namespace palette

// Placements of an element's RectTransform inside its parent.
// A band `top` below the parent's top edge, inset from both sides.
void placeFromTop(GameObject& element, float top, float height, float left = 0.0f, float right = 0.0f);
// A centred box of fixed size whose bottom edge is `bottom` above the parent's.
void placeFromBottom(GameObject& element, float bottom, float width, float height);
// Inset from all four edges.
void placeInset(GameObject& element, float left, float top, float right, float bottom);
// A fixed-width column of the parent's full height, measured from its left or right edge.
void placeColumnLeft(GameObject& element, float left, float width);
void placeColumnRight(GameObject& element, float right, float width);
// A centred box of fixed size.
void placeCentred(GameObject& element, float width, float height);
// A centred column of fixed width, inset from the top and bottom edges.
void placeCentredColumn(GameObject& element, float width, float top, float bottom);

// An element filling its parent (place it afterwards).
GameObject& element(GameObject& parent, std::string name);
// A plain or rounded coloured area on the element.
Image& fillWith(GameObject& element, const Colour& colour, std::string sprite = "panel");
Text& label(GameObject& parent, std::string name, std::string text, int fontSize, TextAnchor alignment,
            const Colour& colour = palette::kText);
Button& button(GameObject& parent, std::string name, std::string caption, const Colour& colour,
               std::function<void()> onClick);

// A single-line entry with a hint shown while it is empty. A secret field is a password field:
// it shows one dot per character and never reports its text.
struct FieldParts {
  InputField& field;
  Text& shown;
};
FieldParts inputField(GameObject& parent, std::string name, std::string placeholder, int characterLimit, bool secret);

// A clipped scroll view; rows added to `rows` stack from the top.
struct ScrollList {
  GameObject& view;
  GameObject& rows;
};
ScrollList scrollList(GameObject& parent, std::string name, float spacing);
// A row of the list, `height` tall, with its background.
GameObject& listRow(GameObject& rows, std::string name, float height, const Colour& background);

}  // namespace tb::screens
