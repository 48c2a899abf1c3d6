#include "server/services/input_rules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <vector>

namespace tb::services {
namespace {

// Code points of valid UTF-8; empty with `valid` false for malformed text.
std::vector<UChar32> codePoints(std::string_view text, bool& valid) {
  std::vector<UChar32> out;
  valid = true;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      valid = false;
      return {};
    }
    out.push_back(c);
  }
  return out;
}

// Shows nothing: spaces of every kind, format characters, default-ignorable ones (zero-width
// spaces, fillers) and the blank braille pattern that renders as a space.
bool isBlank(UChar32 c) {
  return u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         u_charType(c) == U_FORMAT_CHAR || c == 0x2800;
}

// Shows nothing on its own: a blank, or a mark that only decorates the character before it.
bool isInvisible(UChar32 c) {
  const auto type = u_charType(c);
  return isBlank(c) || type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool allOf(std::string_view text, std::size_t minLength, std::size_t maxLength, std::string_view extra) {
  if (text.size() < minLength || text.size() > maxLength) return false;
  for (char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && extra.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

std::string checkDisplayName(std::string_view name) {
  bool valid = false;
  const std::vector<UChar32> text = codePoints(name, valid);
  if (!valid) return "the name must be UTF-8 text";
  bool visible = false;
  for (const UChar32 c : text) {
    if (u_charType(c) == U_CONTROL_CHAR) return "the name must be text without control characters";
    // Overrides, embeddings, isolates and direction marks can make a name read as another.
    if (u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL))
      return "the name must not contain characters that change the writing direction";
    visible = visible || !isInvisible(c);
  }
  if (text.size() < 3 || text.size() > 24) return "the name must have 3 to 24 characters";
  if (name.find_first_of("#$") != std::string_view::npos) return "the name must not contain # or $";
  if (!visible) return "the name must have at least one visible character";
  if (isBlank(text.front()) || isBlank(text.back()))
    return "the name must not start or end with a space or an invisible character";
  return {};
}

std::string checkPassword(std::string_view password) {
  if (password.size() < 8) return "the password must have at least 8 characters";
  if (password.size() > 128) return "the password must have at most 128 bytes";
  return {};
}

bool isValidSaveName(std::string_view name) { return allOf(name, 1, 64, "_.-"); }

bool isValidRequestId(std::string_view id) { return allOf(id, 8, 64, "_-"); }

}  // namespace tb::services
