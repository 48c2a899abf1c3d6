#pragma once
// The window system's clipboard through SDL (needs SDL's video started, as the window does).
#include "platform/services/clipboard.h"

namespace tb {

class SdlClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override;
};

}  // namespace tb
