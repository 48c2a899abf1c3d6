/*
 * Hands text to SDL's clipboard; on failure it logs SDL's reason and returns false.
 */
#include "frontend/services/sdl_clipboard.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace tb {

bool SdlClipboard::setText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  log(std::string("clipboard: ") + SDL_GetError());
  return false;
}

}  // namespace tb
