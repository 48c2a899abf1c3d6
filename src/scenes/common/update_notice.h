#pragma once
// The small notice a menu shows when a newer version of the game exists: the line "A new
// version is available", a button that starts the update, and the update's status below.
// Hidden until the update service reports a version; the UiManager driving it goes on the
// canvas it is built on.
namespace tb {
class GameObject;
}

namespace tb::scenes::ui {

// Builds the notice on `canvas` near its top edge and returns it (hidden).
GameObject& updateNotice(GameObject& canvas);

}  // namespace tb::scenes::ui
