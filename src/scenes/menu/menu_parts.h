#pragma once
// The pieces the main menu is built from, each filling the menu's references.
#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class MainMenuScript;
class levelLoader;
class World;
}  // namespace tb

namespace tb::scenes::menu {

// The glade with the sitting bear (its animator, model, skin, equipment and name label), the
// camera and the sun.
void buildDiorama(World& world, MainMenuScript& menu);
// The name, coins, rank and rewards at the top, the help and tutorial buttons on the left
// (`help` is the help panel they open); play, skins and the round buttons below.
void buildInterface(World& world, GameObject& canvas, MainMenuScript& menu, const Ref<GameObject>& help);
// Hands the buttons that change scenes to the scene's loader.
void wireLoader(GameObject& canvas, levelLoader& loader);
// The settings, records, welcome, choice, sign-in wait and diagnostic panels.
void buildPanels(World& world, GameObject& canvas, MainMenuScript& menu);

}  // namespace tb::scenes::menu
