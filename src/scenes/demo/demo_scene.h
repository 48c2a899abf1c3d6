#pragma once
// A small scene of engine objects and service calls that the scenario runner's own tests drive:
// every command family of the runner has something here to act on.
namespace tb {
class World;
}

namespace tb::scenes {
void buildDemoScene(World& world);
}
