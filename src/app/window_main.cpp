#include "app/window_main.h"

#include <iostream>

namespace tb {

// The windowed front end lands separately; until then the game runs headless only.
int runWindow(AppOptions&) {
  std::cerr << "tottlebear: this build has no window yet; use --headless --scenario FILE\n";
  return 2;
}

}  // namespace tb
