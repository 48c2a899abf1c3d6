#pragma once
// A soft dark disc lying flat at its object's position: cheap shadows that read well on a
// phone. Its size follows the object's scale in x and z.
#include "platform/core/component.h"

namespace tb {

class BlobShadow : public Behaviour<BlobShadow> {
 public:
  static constexpr std::string_view kTypeName = "BlobShadow";
  static void reflect(Reflector<BlobShadow>& r);

  float radius = 0.6f;
  float opacity = 0.35f;
};

}  // namespace tb
