#pragma once
// The one-time hint panels of a run take turns: one panel on screen at a time, and a hint that is
// already on screen or waiting is not asked for again. Without it a boosted bear passing one
// penguin after another stacked copies of the same panel until the screen was black.
#include <string>
#include <vector>

#include "platform/core/object_ref.h"

namespace tb {

class GameObject;
class World;

class HintBoard {
 public:
  struct Request {
    int index = 0;                  // the hint's number (inGameTutorial::index)
    Ref<GameObject> panelTemplate;  // the hint panel; a request goes with the scene that holds it
    Ref<GameObject> touchBlock;     // blocking layer put over the interface for 1.5 s (optional)
    std::string text, icon;         // "Image/Text" and the sprite of "Image/Image"
  };

  static HintBoard& of(World& world);

  // Opens the hint at once when no panel is open, else it waits in line until the open one is
  // closed. False (and nothing happens) when that hint is already open or waiting.
  bool request(World& world, Request request);
  // Opens the first waiting hint when no panel is open; hint panels call it when they close.
  void next(World& world);
  // Hint `index` is open or waiting.
  bool holds(int index);
  // The open panel of hint `index`, or null.
  GameObject* panelOf(int index);

 private:
  struct Entry {
    Request request;
    Ref<GameObject> panel;  // set once open
  };
  void prune();
  bool anyOpen() const;
  void open(World& world, Entry& entry);

  std::vector<Entry> line_;  // in the order asked for
};

}  // namespace tb
