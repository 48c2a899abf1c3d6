/*
 * Registers a text element's string, font size, tap flag and best-fit switch for reflection.
 */
#include "platform/ui/text.h"

namespace tb {

void Text::reflect(Reflector<Text>& r) {
  r.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field<bool>("raycastTarget", &Text::raycastTarget)
      .field("bestFit", &Text::bestFit);
}

}  // namespace tb
