/*
 * Serves the world's clips by name from one library, filled on the first worldClip call and kept
 * for later ones; new sounds are added there.
 */
#include "scenes/world/world_sounds.h"

namespace tb::scenes::world {

AudioClipRef worldClip(const std::string& name) {
  static const AudioLibrary library = [] {
    AudioLibrary l;
    l.add("prompt tap", 0.12f);
    l.add("prompt fail", 0.5f);
    l.add("knock", 0.3f);
    l.add("knock thud", 0.4f);
    l.add("coin lost", 0.4f);
    l.add("new record", 1.2f);
    l.add("splash", 0.8f);
    l.add("cheer", 1.5f);
    l.add("penguin", 1.0f);
    return l;
  }();
  return library.find(name);
}

}  // namespace tb::scenes::world
