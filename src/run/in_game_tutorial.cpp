#include "run/in_game_tutorial.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/hint_board.h"

namespace tb {

std::string_view inGameTutorial::flagKey(int i) {
  switch (i) {
    case 0:
      return keys::firstRun;
    case 1:
      return keys::firstJump;
    case 2:
      return keys::firstHitCross;
    case 3:
      return keys::firstChase;
    // An empty key tells DestroySelf() to store nothing; the panel still closes.
    default:
      return {};
  }
}

void inGameTutorial::awake() {
  // Listeners are not copied with a template, so each copy binds its own close control.
  if (Button* b = closeButton.get()) b->onClick.addListener(boundTo(*this, &inGameTutorial::DestroySelf));
}

void inGameTutorial::DestroySelf() {
  if (gameObject().isDestroyed()) return;
  const Profile p = Profile::current(world());
  if (const std::string_view key = flagKey(index); !key.empty()) p.setInt(key, 1);
  p.flush();
  world().destroy(gameObject());
  HintBoard::of(world()).next(world());  // a hint waiting for its turn opens now
}

}  // namespace tb
