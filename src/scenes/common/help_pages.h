#pragma once
// The paged help ("HowToPanel"): one page per thing a player should know, walked with previous
// and next, on any canvas (the run scene's and the main menu's help buttons open it).
#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
}

namespace tb::scenes::ui {

// Builds the panel, hidden, under `canvas`, with its HowToPlay.
Ref<GameObject> helpPanel(GameObject& canvas);
// Shows the panel at its first page.
void openHelp(const Ref<GameObject>& panel);

}  // namespace tb::scenes::ui
