#pragma once
// The speed bar: its children are the segments, except "sp" and "sp2", which always stay.

namespace tb {

class GameObject;

// Shows the first `level` children (counting "sp" and "sp2" too) and hides the other segments.
// Only changes are written: a segment already in its state is not switched.
void showSpeedBarLevel(GameObject* bar, int level);

}  // namespace tb
