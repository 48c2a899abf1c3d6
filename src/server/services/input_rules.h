#pragma once
// What the server accepts as names, passwords and identifiers.
#include <string>
#include <string_view>

namespace tb::services {

// 3 to 24 characters of valid UTF-8 with at least one visible: letters of every script, but no
// control or direction-changing characters, no "#" or "$" (the save record uses them as
// separators), no space or invisible character at either end. Empty when valid, else the reason.
std::string checkDisplayName(std::string_view name);
// 8 to 128 bytes.
std::string checkPassword(std::string_view password);
// 1 to 64 of A-Z a-z 0-9 _ . -
bool isValidSaveName(std::string_view name);
// 8 to 64 of A-Z a-z 0-9 _ -
bool isValidRequestId(std::string_view id);

}  // namespace tb::services
