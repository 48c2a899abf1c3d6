/*
 * Registers the label's text, size and billboard flag with the reflector by name.
 */
#include "platform/render/text_label_3d.h"

namespace tb {

void TextLabel3D::reflect(Reflector<TextLabel3D>& r) {
  r.field("text", &TextLabel3D::text);
  r.field("size", &TextLabel3D::size);
  r.field("billboard", &TextLabel3D::billboard);
}

}  // namespace tb
