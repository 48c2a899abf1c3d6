#pragma once
// The world of the run scene: the generated track with its scenery bands, the obstacle spawner
// and jump prompts, the wildlife, the coin bonus, tunnels and splashes, and the records panel
// with its start points. The run scene builder calls buildWorld once, after the bear (with its
// run controller) and the interface root "Canvas" exist. With the second form of the
// controller only the track is laid (its start button lays it afresh).
namespace tb {
class World;
class GameObject;
}  // namespace tb

namespace tb::scenes {

struct RunSceneRefs {
  // In: the bear, tagged "Player", carrying TouchControl (its StartPointPanel, personalRecordPanel,
  // BackScorePanel and playPanel are used when set, and made here when not).
  GameObject* bear = nullptr;
  // In: the interface root "Canvas".
  GameObject* canvas = nullptr;
  // In, optional: the plain start button of the start-point panel. Its listeners are replaced by
  // personalRecords.startPlay(plainStartPoint), so every start rebuilds the track.
  GameObject* startButton = nullptr;
  float plainStartPoint = 0.0f;

  // Out: the generator object, carrying MapGenerator and personalRecords.
  GameObject* generator = nullptr;
};

// Adds the world to the run scene being built.
void buildWorld(World& world, RunSceneRefs& refs);

}  // namespace tb::scenes
