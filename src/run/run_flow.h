#pragma once
// Small words the run controller and its concerns share: the foot of a step, and whether a part
// of the frame's update lets the rest of it run.

namespace tb {

enum class StepSide { Left = 1, Right = 2 };
enum class FrameFlow { Continue, EndFrame };

}  // namespace tb
