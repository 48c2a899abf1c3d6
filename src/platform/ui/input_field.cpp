/*
 * Edits a field's UTF-8 text by whole characters. setText, append and backspace remember the old
 * text, edit, and finish in changed(), so listeners are called at most once per edit and not when
 * the text ends up the same. The focus is asked of the event system, and lateUpdate copies the
 * outcome to the text and placeholder components.
 */
#include "platform/ui/input_field.h"

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace tb {

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at text[i] (a stray continuation byte counts alone).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  std::size_t n = 1;
  while (i + n < text.size() && isContinuation(static_cast<unsigned char>(text[i + n]))) ++n;
  return n;
}

}  // namespace

std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  // Counts the bytes that start a character: "é" is C3 A9, of which only C3 counts, giving 1.
  for (unsigned char c : text) n += !isContinuation(c);
  return n;
}

void InputField::reflect(Reflector<InputField>& r) {
  reflectSelectable(r);
  // A password never leaves through reflection (scenario probes, the debug listing).
  r.property(
       "text", [](const InputField& f) { return f.shownText(); },
       [](InputField& f, const std::string& v) { f.setText(v); })
      .field("characterLimit", &InputField::characterLimit)
      .property("isFocused", [](const InputField& f) { return f.isFocused(); });
}

std::string InputField::shownText() const {
  if (contentType != ContentType::Password) return text;
  std::string dots;
  for (std::size_t i = 0, n = utf8Length(text); i < n; ++i) dots += "\u2022";
  return dots;
}

bool InputField::accepts(std::string_view current, std::string_view ch) const {
  if (characterLimit > 0 && utf8Length(current) >= static_cast<std::size_t>(characterLimit)) return false;
  // The caller passes at least one byte, since sequenceLength starts at 1. The first byte decides:
  // for a character outside ASCII it is 0x80 or more, which the digit and letter ranges below
  // refuse.
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  if (c < 0x20 || c == 0x7F) return false;  // single line: no control characters
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::IntegerNumber:
      // A minus is taken only as the first character, so typing "1-2" into an empty field leaves
      // "12".
      return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    case ContentType::Alphanumeric:
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  return false;
}

void InputField::appendFiltered(std::string_view typed) {
  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t n = sequenceLength(typed, i);
    const std::string_view ch = typed.substr(i, n);
    // Tested against the text as grown so far, so a long paste stops at the limit: "abcd" with a
    // limit of 3 leaves "abc".
    if (accepts(text, ch)) text += ch;
    i += n;
  }
}

void InputField::append(std::string_view typed) {
  const std::string before = text;
  appendFiltered(std::string(typed));  // a copy: `typed` may view our own text
  changed(before);
}

void InputField::setText(std::string_view value) {
  const std::string incoming(value);  // `value` may view our own text
  const std::string before = std::move(text);
  // A moved-from string has unspecified contents; this makes it surely empty before the refill.
  text.clear();
  appendFiltered(incoming);
  changed(before);
}

void InputField::backspace() {
  if (text.empty()) return;
  const std::string before = text;
  // Steps back from the last byte to the one that starts its character: for "aé" (61 C3 A9) end
  // goes from 2 to 1, and "a" remains.
  std::size_t end = text.size() - 1;
  while (end > 0 && isContinuation(static_cast<unsigned char>(text[end]))) --end;
  text.erase(end);
  changed(before);
}

void InputField::changed(const std::string& before) {
  if (text != before) onValueChanged.invoke(text);
}

bool InputField::isFocused() const {
  const EventSystem* events = world().system<EventSystem>();
  // A field that is disabled or inactive reports no focus even while the event system still points
  // to it.
  return events && events->focusedField() == this && isActiveAndEnabled();
}

void InputField::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  if (EventSystem* events = world().system<EventSystem>()) events->focus(this);
}

void InputField::lateUpdate() {
  // Copied on every update, so code that assigns `text` directly is shown too, though without a
  // change notification.
  if (Text* shown = textComponent.get()) shown->text = shownText();
  if (Component* p = placeholder.get()) {
    const bool show = text.empty() && !isFocused();
    if (p->enabled() != show) p->setEnabled(show);
  }
}

}  // namespace tb
