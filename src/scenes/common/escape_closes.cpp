#include "scenes/common/escape_closes.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace tb::scenes {

namespace {

// The frame whose Escape press has closed a card already, so two open cards need two presses.
struct EscapeTaken {
  int frame = -1;
};

}  // namespace

void EscapeCloses::update() {
  if (!input().getKeyDown(Key::Escape)) return;
  EscapeTaken& taken = world().local<EscapeTaken>();
  if (taken.frame == time().frameCount) return;
  Button* button = close.get();
  if (!button || !button->gameObject().activeInHierarchy()) return;
  if (button->invoke()) taken.frame = time().frameCount;
}

}  // namespace tb::scenes
