/*
 * Converts between layer numbers and names through one table, where a name's position is its layer
 * number.
 */
#include "platform/core/layers.h"

#include <array>

namespace tb {
namespace {
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Ground", "Obstacle", "Player"};
}

int layerFromName(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::string_view layerName(int layer) {
  return layer >= 0 && layer < 32 ? kNames[static_cast<std::size_t>(layer)] : std::string_view();
}

}  // namespace tb
