#include "server/services/input_rules.h"

#include <cstdint>

namespace tb::services {
namespace {

// Counts code points; -1 for malformed UTF-8 or a control character.
int countCharacters(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (c < 0x80)
      length = 1, cp = c;
    else if ((c & 0xE0) == 0xC0)
      length = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
      length = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
      length = 4, cp = c & 0x07;
    else
      return -1;
    if (i + length > text.size()) return -1;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;  // overlong, surrogate
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return -1;
    i += length;
    ++count;
  }
  return count;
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
  const int characters = countCharacters(name);
  if (characters < 0) return "the name must be text without control characters";
  if (characters < 3 || characters > 24) return "the name must have 3 to 24 characters";
  if (name.find_first_of("#$") != std::string_view::npos) return "the name must not contain # or $";
  if (name.front() == ' ' || name.back() == ' ') return "the name must not start or end with a space";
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
