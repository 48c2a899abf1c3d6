#pragma once
// The speed bar: its children are the segments, except "sp" and "sp2", which always stay.

namespace tb {

class GameObject;

// Hides every segment, then shows the first `level` children (counting "sp" and "sp2" too).
void showSpeedBarLevel(GameObject* bar, int level);

}  // namespace tb
