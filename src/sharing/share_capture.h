#pragma once
// The capture every share attaches: once the frame is fully drawn, the whole screen as a
// 24-bit RGB PNG, "shared img.png" in the cache folder, replacing the last one. The challenge
// share and the room-code share both run it.
//
//   std::filesystem::path picture;
//   co_await captureShareImage(world(), {btnRestart, btnShare}, picture);
//   if (!picture.empty()) share->shareFile(picture.string(), subject, text);
#include <filesystem>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class World;

inline constexpr const char* kShareImageName = "shared img.png";

std::filesystem::path shareImagePath(const World& world);

// Hides the shown ones of `hide` for the captured frame and shows them again afterwards (those
// hidden already stay hidden). `saved` gets the picture's path, or stays empty when there was
// no frame to read or the file could not be written (logged).
Routine captureShareImage(World& world, std::vector<Ref<GameObject>> hide, std::filesystem::path& saved);

}  // namespace tb
