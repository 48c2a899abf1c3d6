#pragma once
// The pieces the customisation scene is built from (one file each), joined in custom_scene.cpp.
#include <string>

#include "platform/core/object_ref.h"
#include "platform/fx/audio_clip.h"

namespace tb {
class CharacterCustom;
class GameObject;
class World;
class levelLoader;
}  // namespace tb

namespace tb::scenes::custom {

// The scene's sounds by name ("cling", "unlock"); the front end synthesises them.
AudioClipRef customClip(const std::string& name);

// The bear on its pedestal ("CustomBear", tagged "Player") with its CharacterCustom, the skins
// and the glass case that shows a locked skin.
CharacterCustom& buildStage(World& world);
// The detail panel shown in place over the list.
GameObject& buildFixedDetailPanel(GameObject& canvas);
// The list of the selected kind with its header (slot name and arrows, cart button) and dots.
void buildList(World& world, GameObject& canvas, CharacterCustom& custom, const Ref<GameObject>& panelTemplate,
               const Ref<GameObject>& fixedPanel);
// The top bar, the slots, the skin arrows, name and lock, the rewards and the mode buttons.
void buildInterface(World& world, GameObject& canvas, CharacterCustom& custom, levelLoader& loader);
// The tour after the guided tutorial, with its text box and the gift's panel.
void buildTour(World& world, GameObject& canvas, CharacterCustom& custom);

}  // namespace tb::scenes::custom
