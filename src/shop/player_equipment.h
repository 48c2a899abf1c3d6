#pragma once
// PlayerEquipment: puts the models of worn items on a bear's skeleton. Each kind has its attach
// bone; wearing an item clears the bone of everything but its skeleton and effect children
// first, so bag and cloth, sharing the chest, take each other off. Callers keep the worn-item
// keys; this component writes none, except that a bear made with it starts without shoes.
#include <string>

#include "platform/core/component.h"

namespace tb {

class PlayerEquipment : public Behaviour<PlayerEquipment> {
 public:
  static constexpr std::string_view kTypeName = "PlayerEquipment";
  static void reflect(Reflector<PlayerEquipment>& r);

  static constexpr const char* kHeadBone = "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head";
  static constexpr const char* kChestBone = "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest";
  static constexpr const char* kFootLBone = "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.L/LowerLeg.L/Foot.L";
  static constexpr const char* kFootRBone = "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.R/LowerLeg.R/Foot.R";

  std::string namePlayer;

  void awake() override;

  // An empty name, or one without a model, only takes the current item off.
  void UseHat(const std::string& hatName, GameObject& parent);
  void UseBag(const std::string& bagName, GameObject& parent);
  void UseCloth(const std::string& bagName, GameObject& parent);
  void UseShoes(const std::string& shoesName, GameObject& parent);

 private:
  void wearOnChest(const std::string& name, bool lowerCaseLookup, GameObject& parent);
  // For scenario calls: on this component's own bear.
  void useHatHere(std::string name) { UseHat(name, gameObject()); }
  void useBagHere(std::string name) { UseBag(name, gameObject()); }
  void useClothHere(std::string name) { UseCloth(name, gameObject()); }
  void useShoesHere(std::string name) { UseShoes(name, gameObject()); }
};

}  // namespace tb
