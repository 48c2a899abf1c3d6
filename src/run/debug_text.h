#pragma once
// Whether the run's debug line (`TouchControl.LogText`, where the gait writes "DIE" and the like)
// is shown. A player never needs it; a developer turns it on with the "debug.log_text" setting.
namespace tb {

struct RunDebugText {
  bool shown = false;
};

}  // namespace tb
