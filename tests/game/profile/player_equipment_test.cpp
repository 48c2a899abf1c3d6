// Wearing catalogue items on the bear's bones.
#include <gtest/gtest.h>

#include <algorithm>

#include "profile_fixture.h"

namespace tb::testing {
namespace {

// Puts catalogue items on the bear through PlayerEquipment and looks at what hangs from its bones
// afterwards. Worn items are children of a bone, next to the skeleton's own children, so taking
// one off must leave the skeleton alone. The tests call a Use method and then compare the names
// under the bone, or let openStage dress the bear from the stored preferences.
class PlayerEquipmentTest : public ProfileFixture {
 protected:
  // The names of a bone's children that are still there.
  std::vector<std::string> worn(const char* bone) {
    std::vector<std::string> out;
    // Children marked as destroyed are left out, as no frame runs between a change and its check.
    // The bone must exist, since the result of find is used unchecked.
    for (const auto& c : bearObject().find(bone)->children())
      if (!c->isDestroyed()) out.push_back(c->name());
    return out;
  }
  static bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(PlayerEquipmentTest, AHatNamedWithCapitalsIsFoundAndAMissingModelOnlyTakesTheHatOff) {
  openStage();
  equipment().UseHat("TopHat", bearObject());
  EXPECT_TRUE(has(worn(PlayerEquipment::kHeadBone), "TopHat"));
  // The old hat comes off before the new model turns out to be missing, so the bear ends
  // bareheaded.
  equipment().UseHat("NoSuchHat", bearObject());
  const auto after = worn(PlayerEquipment::kHeadBone);
  EXPECT_FALSE(has(after, "TopHat"));
  EXPECT_EQ(after, (std::vector<std::string>{"Head_end", "at1", "bubleRip"})) << "the skeleton stays";
}

TEST_F(PlayerEquipmentTest, BagAndClothShareTheChestSoEachTakesTheOtherOff) {
  openStage();
  equipment().UseCloth("Hoodie", bearObject());
  EXPECT_TRUE(has(worn(PlayerEquipment::kChestBone), "Hoodie"));
  // Asked for in lower case, found as Backpack: the check below uses the catalogue's spelling.
  equipment().UseBag("backpack", bearObject());
  auto chest = worn(PlayerEquipment::kChestBone);
  EXPECT_TRUE(has(chest, "Backpack"));
  EXPECT_FALSE(has(chest, "Hoodie"));
  equipment().UseCloth("Hoodie", bearObject());
  chest = worn(PlayerEquipment::kChestBone);
  EXPECT_FALSE(has(chest, "Backpack"));
  // These are bones, not items; removing them with the bag would break the skeleton.
  for (const char* bone : {"Shoulder.L", "Shoulder.R", "Neck"}) EXPECT_TRUE(has(chest, bone)) << bone;
}

TEST_F(PlayerEquipmentTest, TheRightShoeIsTheLeftOneMirrored) {
  openStage();
  equipment().UseShoes("Boots", bearObject());
  GameObject* left = bearObject().find(std::string(PlayerEquipment::kFootLBone) + "/Boots");
  GameObject* right = bearObject().find(std::string(PlayerEquipment::kFootRBone) + "/Boots");
  ASSERT_TRUE(left && right);
  const Vec3 l = left->transform().localScale(), r = right->transform().localScale();
  // Only x changes sign, which mirrors the same model for the other foot; y and z keep their size.
  EXPECT_FLOAT_EQ(r.x, -l.x);
  EXPECT_FLOAT_EQ(r.y, l.y);
  EXPECT_FLOAT_EQ(r.z, l.z);
}

TEST_F(PlayerEquipmentTest, ABearMadeWithEquipmentWearsHatAndBagButNoShoes) {
  // Keys are the username followed by a suffix, so the name and the choices must be stored before
  // openStage makes the bear.
  prefs().setString("username", "Zoë");
  prefs().setString("Zoë_hatUse", "Crown");
  prefs().setString("Zoë_bagUse", "Jetpack");
  prefs().setString("Zoë_shoesUse", "Boots");
  openStage();
  EXPECT_TRUE(has(worn(PlayerEquipment::kHeadBone), "Crown"));
  EXPECT_TRUE(has(worn(PlayerEquipment::kChestBone), "Jetpack"));
  EXPECT_FALSE(has(worn(PlayerEquipment::kFootLBone), "Boots"));
  // The shoes are not merely left off: their stored choice is cleared too.
  EXPECT_EQ(prefs().getString("Zoë_shoesUse"), "");
  EXPECT_EQ(equipment().namePlayer, "Zoë");
}

}  // namespace
}  // namespace tb::testing
