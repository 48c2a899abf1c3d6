#pragma once
// The value a probe reads and how `expect` compares it with the scenario's text.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tb::scenario {

using ProbeValue = std::variant<bool, double, std::string, std::vector<double>>;

std::string toJson(const ProbeValue& v);
std::string toText(const ProbeValue& v);

// Compares `actual` with the expected tokens under `op`. Returns false with a reason when the
// kinds cannot be compared (a string against a number, a vector of the wrong size).
bool compare(const ProbeValue& actual, const std::string& op, const std::vector<std::string>& expected,
             std::optional<double> tolerance, bool& holds, std::string& reason);

}  // namespace tb::scenario
