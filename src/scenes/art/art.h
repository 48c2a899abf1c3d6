#pragma once
// The game's art, made in code: functions that build object trees of mesh renderers (and the
// bear's bones, labels and effects) under a parent. Each returns the root it made; callers
// add the game's components to it. Sizes are metres; models stand on y = 0 of their root and
// face +z unless said otherwise.
#include <string>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/render/material.h"

namespace tb {
class World;
class GameObject;
class MeshRenderer;
class TextLabel3D;
class ParticleSystem;
}  // namespace tb

namespace tb::art {

// ---- The bear -------------------------------------------------------------------------------

// A skin: the material of the bear's body, by the name the shop shows, with its price in coins,
// its description and its icon (a sprite path under kBearSkinIconFolder).
struct BearSkin {
  std::string name;
  Material material;
  int price = 0;
  std::string description;
  std::string image;
};
inline constexpr const char* kBearSkinIconFolder = "Skins/icon/";
// Index-aligned skins; index 0 is "Polar", the one every player owns. The same order is the
// "_BearMaterial" index everywhere a bear is dressed and the save record's skin list.
const std::vector<BearSkin>& bearSkins();
// The material of skin `index`; out-of-range indices give skin 0.
Material bearSkinMaterial(int index);
std::vector<std::string> bearSkinNames();
std::vector<Material> bearSkinMaterials();

inline constexpr float kBearOriginHeight = 1.25f;

// What buildBearModel made, for the scene data to wire into the game's components.
struct BearModel {
  Ref<GameObject> armature;          // "Armature"
  Ref<GameObject> head;              // ".../Neck/Head": hats attach here
  Ref<GameObject> chest;             // ".../Waist/Chest": bags and cloths
  Ref<GameObject> footL, footR;      // ".../Foot.L", ".../Foot.R": shoes
  Ref<MeshRenderer> skin;            // the "Cilindro" body renderer: put a skin material here
  Ref<TextLabel3D> nameLabel;        // "PlayerName"
  Ref<ParticleSystem> dustL, dustR;  // "Armature/Bone.Main/LowerLeg.Control.L/dustL" and .R
  Ref<ParticleSystem> fireL, fireR;  // ".../LowerLeg.Control.L/FireEffect" and .R (stopped)
  Ref<GameObject> shadow1, shadow2;  // "Armature/Bone.Main/shadow1", "shadow2"
};

// Builds the bear under `parent` (the object that carries the animator and the run controller):
//   Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head/{Head_end, at1, bubleRip}
//   Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/{Shoulder.L, Shoulder.R}/UpperArm.*/Hand.*
//   Armature/Bone.Main/HIps.Control/Spine/UpperLeg.L/LowerLeg.L/Foot.L/Foot.L_end (and .R)
//   Armature/Bone.Main/LowerLeg.Control.L/{dustL, FireEffect} (and .R)
//   Armature/Bone.Main/{shadow1, shadow2}
//   Cilindro (the body renderer, kept on the chest by the poser), PlayerName (label)
// and a BearPoser on `parent`, which poses the bones from the parent's Animator every frame.
// The bear is about 2.4 m tall, faces +z, and its feet are kBearOriginHeight below the parent's
// origin: a bear object at y = 1.25 stands on ground at y = 0.
BearModel buildBearModel(World& world, GameObject& parent, int skin = 0);

// ---- Equipment ------------------------------------------------------------------------------

// The worn models of the catalogue, each built around the bone it is worn on: hats on the head
// bone (the crown of the head is about 0.62 m above it), cloths and bags on the chest bone,
// shoes on a foot bone (the left one; the right copy is mirrored). Consumables are props.
enum class EquipmentModel {
  Cap,
  TopHat,
  Beanie,
  Crown,
  StrawHat,
  PartyHat,
  Scarf,
  Tshirt,
  Hoodie,
  Jersey,
  RainCoat,
  Backpack,
  Satchel,
  Jetpack,
  HoneyPot,
  Sneakers,
  Boots,
  Sandals,
  Skates,
  Tape,
  Vitamin,
  Potion,
};
// Adds the model's parts under `parent` (the catalogue object itself).
void buildEquipment(World& world, GameObject& parent, EquipmentModel model);

// ---- Scenery --------------------------------------------------------------------------------

enum class TreeKind { Pine, Round, Snowy, Palm };
GameObject& buildTree(World& world, GameObject& parent, TreeKind kind = TreeKind::Pine);
GameObject& buildRock(World& world, GameObject& parent, int variant = 0);
GameObject& buildBush(World& world, GameObject& parent, int variant = 0);
GameObject& buildFlowers(World& world, GameObject& parent);
GameObject& buildCloud(World& world, GameObject& parent);

// ---- Animals --------------------------------------------------------------------------------

// The crossing and wandering animals.
enum class AnimalKind { Deer, Boar, Moose, Rabbit, Fox, Cow, Sheep };
GameObject& buildAnimal(World& world, GameObject& parent, AnimalKind kind);
GameObject& buildPenguin(World& world, GameObject& parent);
GameObject& buildWhale(World& world, GameObject& parent);
GameObject& buildTurtle(World& world, GameObject& parent);
// The chasing enemy: a grumpy hunter-robot that rolls after the bear.
GameObject& buildEnemy(World& world, GameObject& parent);

// ---- Track and props ------------------------------------------------------------------------

// A ground tile `length` metres along +z from the root, `width` across, with the running lane
// in the middle; the root's renderer is the tile's ground (its material takes the band colour).
enum class TileKind { Meadow, Forest, Snow, Desert, Beach, Town };
GameObject& buildTile(World& world, GameObject& parent, TileKind kind, float length = 20.0f, float width = 24.0f);
// A tunnel over the lane, `length` metres long from the root.
GameObject& buildTunnel(World& world, GameObject& parent, float length = 20.0f);
// A log or fence across the lane that must be jumped.
GameObject& buildObstacle(World& world, GameObject& parent, int variant = 0);
// A spinning coin with its value label ("CoinValue", a TextLabel3D above it).
GameObject& buildCoinBonus(World& world, GameObject& parent, const std::string& valueText = "+10");
// A wooden sign on a post with a text on its board ("Text", a TextLabel3D).
GameObject& buildSign(World& world, GameObject& parent, const std::string& text = "");
// A finish or milestone arch over the lane with a banner text.
GameObject& buildArch(World& world, GameObject& parent, const std::string& text = "");

// ---- Interface ------------------------------------------------------------------------------

// Sprite names the renderer draws procedurally for interface images: "" or "panel" (rounded
// panel), "button", "circle", "coin", "heart", "star", "arrowLeft", "arrowRight", "pause",
// "play", "lock", "chest", "finger", "bar", "bubble", "trophy", "gear", "share".
const std::vector<std::string>& interfaceSprites();

}  // namespace tb::art
