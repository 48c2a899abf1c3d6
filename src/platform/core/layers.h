#pragma once
// Named physics and render layers (0..31) and masks of them.
#include <cstdint>
#include <string_view>

namespace tb {

namespace layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Ground = 8;
}  // namespace layers

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask layerBit(int layer) { return 1u << layer; }

// "Ground" -> 8; -1 for an unknown name.
int layerFromName(std::string_view name);
std::string_view layerName(int layer);

}  // namespace tb
