/*
 * Prints the active scene, then a block for each object visited, inactive ones marked. Component
 * names, fields and operations come from TypeInfo, so a newly registered field shows up without a
 * change here.
 */
#include "app/debug_listing.h"

#include <ostream>

#include "platform/core/world.h"

namespace tb {

void printDebugListing(World& world, std::ostream& out) {
  out << "scene " << world.activeScene().name << " (" << world.activeScene().buildIndex << ")\n";
  world.forEachObject(
      [&](GameObject& o) {
        out << o.path() << (o.activeInHierarchy() ? "" : " (inactive)") << " tag=" << o.tag() << "\n";
        for (const auto& c : o.components()) {
          const TypeInfo& t = c->typeInfo();
          out << "  " << t.name << (c->enabled() ? "" : " (disabled)") << "\n";
          for (const auto& f : t.fields) out << "    " << f.name << " = " << valueToText(f.get(*c)) << "\n";
          // The number is the parameter count: two parameters print as "(2)".
          for (const auto& op : t.operations) out << "    " << op.name << "(" << op.parameterKinds.size() << ")\n";
        }
      },
      true);
}

}  // namespace tb
