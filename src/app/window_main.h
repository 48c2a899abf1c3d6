#pragma once
// The game in a window (the front end's loop); also --screenshot.
#include "app/app_options.h"

namespace tb {
int runWindow(AppOptions& options);
}
