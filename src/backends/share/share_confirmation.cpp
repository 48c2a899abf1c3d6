/*
 * Builds a canvas of its own holding one band of text, and removes it again after kShownSeconds.
 */
#include "backends/share/share_confirmation.h"

#include "backends/game_services/screens/screen_fit.h"
#include "backends/game_services/screens/screen_widgets.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace tb {

void ShareConfirmation::start() { startRoutine(fadeAway()); }

Routine ShareConfirmation::fadeAway() {
  co_await waitRealSeconds(kShownSeconds);
  world().destroy(gameObject());
}

void showShareConfirmation(World& world, const std::string& text) {
  // The old line goes first, its timer with it, so two quick shares do not overlap and the second
  // gets its full 2.5 seconds.
  for (ShareConfirmation* old : world.findObjectsOfType<ShareConfirmation>(true))
    if (!old->gameObject().isDestroyed()) world.destroy(old->gameObject());
  GameObject& root = world.createObject(ShareConfirmation::kRootName);
  world.dontDestroyOnLoad(root);
  root.addComponent<Canvas>().sortOrder = ShareConfirmation::kSortOrder;
  root.addComponent<screens::ScreenFit>();
  root.addComponent<ShareConfirmation>();
  GameObject& band = screens::element(root, "Band");
  // Between the pause logo and the score, clear of the buttons at the end of a run.
  screens::placeFromTop(band, 410.0f, 64.0f, 16.0f, 16.0f);
  // Band and text both have to ignore raycasts, or either could catch taps meant for the game
  // below.
  screens::fillWith(band, screens::palette::kPanel).raycastTarget = false;
  Text& line = screens::label(band, "Text", text, 27, TextAnchor::MiddleCenter);
  line.raycastTarget = false;
}

}  // namespace tb
