/*
 * Hangs item models on the bear's bones. Each kind finds its bone, clears what was worn there,
 * then loads the named model from the equipment folder and instantiates it as the bone's child. An
 * empty name therefore takes the item off. On waking, the hat and bag named in the profile are put
 * on again.
 */
#include "shop/player_equipment.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "shop/equipment_catalogue.h"
#include "shop/item_propertise.h"

namespace tb {

namespace {

std::string lowerCased(std::string s) {
  // Changes only the letters A to Z, whatever the locale; other bytes pass through.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Destroys the bone's children that are not part of the skeleton or its effects.
void clearBone(GameObject& bone, std::initializer_list<std::string_view> kept) {
  // A child not named in kept is destroyed, so a new part or effect on a bone must be added to its
  // caller's list.
  for (const auto& child : bone.children()) {
    if (child->isDestroyed()) continue;
    if (std::find(kept.begin(), kept.end(), child->name()) != kept.end()) continue;
    bone.world().destroy(*child);
  }
}

GameObject* model(World& world, const std::string& path) {
  Resources* resources = world.system<Resources>();
  return resources ? resources->load(world, path) : nullptr;
}

std::string pathOf(const std::string& name) { return std::string(catalogue::kFolder) + "/" + name; }

}  // namespace

void PlayerEquipment::reflect(Reflector<PlayerEquipment>& r) {
  r.field("namePlayer", &PlayerEquipment::namePlayer)
      .op("UseHat", &PlayerEquipment::useHatHere)
      .op("UseBag", &PlayerEquipment::useBagHere)
      .op("UseCloth", &PlayerEquipment::useClothHere)
      .op("UseShoes", &PlayerEquipment::useShoesHere);
}

void PlayerEquipment::awake() {
  const Profile p = Profile::current(world());
  namePlayer = p.userName();
  // Shoes do not carry over: waking empties their worn key and bares the feet.
  p.setUserString(suffix::shoesUse, "");
  UseShoes("", gameObject());
  const std::string hat = p.userString(suffix::hatUse);
  log("Hat " + hat);
  UseHat(hat, gameObject());
  UseBag(p.userString(suffix::bagUse), gameObject());
}

void PlayerEquipment::UseHat(const std::string& hatName, GameObject& parent) {
  GameObject* head = parent.find(kHeadBone);
  if (!head) return;
  // The old hat goes before the new one is looked up, so a name without a model leaves the head
  // bare.
  clearBone(*head, {"Head_end", "at1", "bubleRip"});
  if (hatName.empty()) return;
  // A hat "RedCap" is loaded from "Equipment/redcap".
  GameObject* hat = model(world(), pathOf(lowerCased(hatName)));
  if (!hat) return;
  GameObject& worn = world().instantiate(*hat, head);
  // The offset is read from the loaded model and added to the position the copy has under the
  // head.
  if (const auto* props = hat->getComponent<itemPropertise>())
    worn.transform().setPosition(worn.transform().position() + props->PositionOffest);
}

// Bag and cloth share the chest bone; only the bag is looked up by its lower-cased name.
void PlayerEquipment::wearOnChest(const std::string& name, bool lowerCaseLookup, GameObject& parent) {
  GameObject* chest = parent.find(kChestBone);
  if (!chest) return;
  // This removes bag and cloth alike, so putting on one takes off the other.
  clearBone(*chest, {"Shoulder.L", "Shoulder.R", "Neck"});
  if (name.empty()) return;
  if (GameObject* item = model(world(), pathOf(lowerCaseLookup ? lowerCased(name) : name)))
    world().instantiate(*item, chest);
}

void PlayerEquipment::UseBag(const std::string& bagName, GameObject& parent) { wearOnChest(bagName, true, parent); }

void PlayerEquipment::UseCloth(const std::string& bagName, GameObject& parent) { wearOnChest(bagName, false, parent); }

void PlayerEquipment::UseShoes(const std::string& shoesName, GameObject& parent) {
  GameObject* left = parent.find(kFootLBone);
  GameObject* right = parent.find(kFootRBone);
  // If either foot is missing, both stay as they are.
  if (!left || !right) return;
  clearBone(*left, {"Foot.L_end"});
  clearBone(*right, {"Foot.R_end"});
  if (shoesName.empty()) return;
  GameObject* shoe = model(world(), pathOf(lowerCased(shoesName)));
  if (!shoe) return;
  GameObject& l = world().instantiate(*shoe, left);
  GameObject& r = world().instantiate(*shoe, right);
  // One model serves both feet: the right copy takes the left one's scale with x negated, so (1,
  // 1, 1) becomes (-1, 1, 1).
  Vec3 mirrored = l.transform().localScale();
  mirrored.x = -mirrored.x;
  r.transform().setLocalScale(mirrored);
}

}  // namespace tb
