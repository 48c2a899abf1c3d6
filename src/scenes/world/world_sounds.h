#pragma once
// The world's sounds, by the names the front end synthesises.
#include <string>

#include "platform/fx/audio_clip.h"

namespace tb::scenes::world {

// "prompt tap", "prompt fail", "knock", "knock thud", "coin lost", "new record", "splash",
// "cheer", "penguin".
AudioClipRef worldClip(const std::string& name);

}  // namespace tb::scenes::world
