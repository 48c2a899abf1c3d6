#pragma once
// The pieces the main menu is built from, each filling the menu's references.
namespace tb {
class GameObject;
class MainMenuScript;
class World;
}  // namespace tb

namespace tb::scenes::menu {

// The glade with the sitting bear (its animator, model, skin, equipment and name label), the
// camera and the sun.
void buildDiorama(World& world, MainMenuScript& menu);
// The name, coins, rank and rewards at the top; play, skins and the round buttons below.
void buildInterface(World& world, GameObject& canvas, MainMenuScript& menu);
// The settings, records, welcome, choice, sign-in wait and diagnostic panels.
void buildPanels(World& world, GameObject& canvas, MainMenuScript& menu);

}  // namespace tb::scenes::menu
