#pragma once
// The desktop's clipboard, where a share without a share sheet leaves its text.
#include <string>

namespace tb {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the text could not be placed.
  virtual bool setText(const std::string& text) = 0;
};

}  // namespace tb
