/*
 * Compares versions number by number, not as text, so "1.10" is newer than "1.9".
 */
#include "backends/update/app_version.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tb {

namespace {

std::optional<std::vector<unsigned long>> parts(std::string_view v) {
  std::vector<unsigned long> out;
  if (v.empty()) return std::nullopt;
  std::size_t at = 0;
  while (true) {
    const std::size_t dot = v.find('.', at);
    const std::string_view part = v.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    unsigned long n = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // Rejects an empty part ("1..2", "1."), trailing characters ("1.2b"), a sign, and a number too
    // large for unsigned long.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    out.push_back(n);
    if (dot == std::string_view::npos) return out;
    at = dot + 1;
  }
}

}  // namespace

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
  const auto pa = parts(a), pb = parts(b);
  if (!pa || !pb) return std::nullopt;
  for (std::size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
    // The shorter version is padded with zeros: "1.2" against "1.2.1" compares 0 with 1 and gives
    // -1.
    const unsigned long x = i < pa->size() ? (*pa)[i] : 0, y = i < pb->size() ? (*pb)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace tb
