/*
 * Hands out the fixed list of interface sprite names, built on the first call and returned by
 * reference to the same vector afterwards.
 */
#include "scenes/art/art.h"

namespace tb::art {

const std::vector<std::string>& interfaceSprites() {
  static const std::vector<std::string> names = {"panel",     "button",     "circle", "coin",   "heart", "star",
                                                 "arrowLeft", "arrowRight", "pause",  "play",   "lock",  "chest",
                                                 "finger",    "bar",        "bubble", "trophy", "gear",  "share"};
  return names;
}

}  // namespace tb::art
