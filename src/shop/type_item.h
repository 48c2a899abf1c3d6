#pragma once
// The kinds of catalogue items, stored as int.

namespace tb {

enum class TypeItem { Consumable = 0, Hat = 1, Cloth = 2, Bag = 3, Shoes = 4 };

}  // namespace tb
