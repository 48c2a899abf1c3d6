#pragma once
// `tottlebear --replay FILE`: a recorded run played back in a world of its own (verify's
// RunSimulation, as the server checks runs), headless or in a window.
#include <iosfwd>
#include <string>

#include "app/app_options.h"
#include "replay/run_recording.h"

namespace tb {

// Reads and checks a recording made by this build; false with the reason.
bool loadRecording(const std::string& path, replay::RunRecording& out, std::string& error);

struct ReplayResult {
  replay::RunOutcome outcome;
  bool matches = false;
  long long frames = 0;
  double wallSeconds = 0.0;
};

// Plays the whole recording headless and reports what the run reached.
ReplayResult replayHeadless(const replay::RunRecording& recording);

// The --replay command line: 0 when the replay reached what the recording claims, 1 when it
// did not, 2 when the file was refused.
int runReplay(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tb
