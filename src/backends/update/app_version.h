#pragma once
// Versions as the game and its server write them: whole numbers joined by dots ("1.10.2").
// Missing parts count as 0, so "1.2" and "1.2.0" are the same version.
#include <optional>
#include <string_view>

namespace tb {

// -1, 0 or 1 as `a` is older than, equal to or newer than `b`; nothing when either is not such
// a version.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

}  // namespace tb
