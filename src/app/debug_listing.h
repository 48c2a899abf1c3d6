#pragma once
// A listing of every live object with its components' registered fields and operations.
#include <iosfwd>

namespace tb {
class World;
void printDebugListing(World& world, std::ostream& out);
}  // namespace tb
