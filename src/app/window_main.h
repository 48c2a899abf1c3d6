#pragma once
// The game in a window (the front end's loop); also --screenshot.
#include "app/app_options.h"
#include "replay/run_recording.h"

namespace tb {
int runWindow(AppOptions& options);
// A recorded run played back in a window at its own pace, in a throwaway world.
int runWindowReplay(const AppOptions& options, const replay::RunRecording& recording);
}  // namespace tb
