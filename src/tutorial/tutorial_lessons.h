#pragma once
// What the tutorial bear says, in order: texts are typed into the text box as they stand
// (trailing spaces included), markers run a lesson step instead.
#include <string>
#include <string_view>
#include <vector>

namespace tb::tutorial {

const std::vector<std::string>& lessons();
// Whether a queued message is a lesson step rather than a text.
bool isMarker(std::string_view message);

}  // namespace tb::tutorial
