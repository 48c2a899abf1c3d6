/*
 * Registers the shadow's two tunable fields by name with the reflector.
 */
#include "platform/render/blob_shadow.h"

namespace tb {

void BlobShadow::reflect(Reflector<BlobShadow>& r) {
  r.field("radius", &BlobShadow::radius);
  r.field("opacity", &BlobShadow::opacity);
}

}  // namespace tb
