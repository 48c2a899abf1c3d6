#pragma once
// The four kinds a bear wears: each one's worn-item key, and putting an item of a kind on the
// bear of a PlayerEquipment (an empty name takes the worn one off).
#include <string>
#include <string_view>

#include "shop/type_item.h"

namespace tb {

class PlayerEquipment;

namespace worn {

// "_hatUse", "_clothUse", "_bagUse" or "_shoesUse"; empty for consumables.
std::string_view useKey(TypeItem kind);
// On the equipment's own bear; consumables and a missing bear do nothing.
void wear(PlayerEquipment* equipment, TypeItem kind, const std::string& name);

}  // namespace worn
}  // namespace tb
