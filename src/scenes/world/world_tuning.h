#pragma once
// Every value of the world that the game leaves to its scene data, chosen once.
#include "platform/core/math.h"

namespace tb::scenes::world {

// Tiles are 24 m long and 48 m wide: the dressing, placed from a quarter to nine tenths of a tile
// length off the centre line (6 to 21.6 m), stays clear of the 6 m lane and on the ground.
inline constexpr float kTileLength = 24.0f;
inline constexpr float kTileWidth = 48.0f;
// The generator asks for tiles once the bear is within twice this margin of the track's end: at
// 100 m a new tile has sunk into place before it comes out of the fog (the run camera's fog ends
// 90 m from the eye, and the eye is at least 7 m behind the bear).
inline constexpr float kLookAheadMargin = 50.0f;
// The ground collider's top is the visual ground (y = 0); a thin floor under the lane rises to
// 0.5 so the 1 m ray under the bear (standing at 1.25) finds the tile it stands on.
inline constexpr float kFloorHeight = 0.5f;
inline constexpr float kFloorWidth = 4.0f;

// Scenery bands by position. The 1, 3 and 5 km start points rewrite positions 2 to 8, so those
// hold the scenery the records panel promises: 4 forest, 6 desert, 8 mist; 2 snow (10 km), 5 dunes
// (21 km), 7 dark woods (42 km), 3 the far coast. Positions 0 and 1 share the first kilometre and
// stay clear of every rewritten range.
struct BandRange {
  int start, end;
};
inline constexpr BandRange kBandRanges[9] = {
    {0, 500},          // 0 meadow: the start
    {501, 1000},       // 1 farmland, with the lake
    {10001, 11000},    // 2 snow
    {100001, 200000},  // 3 the far coast
    {1001, 3000},      // 4 forest
    {11001, 32000},    // 5 dunes
    {3001, 5000},      // 6 desert
    {32001, 100000},   // 7 dark woods
    {5001, 10000},     // 8 mist
};
// Tunnels come a little into each band, so every band opens in the open air; crossing animals
// too, so the first steps of a run (and of each scenery) are the player's own.
inline constexpr int kTunnelDelay = 150;
inline constexpr int kCrossingDelay = 200;
// The farm's pond tile is a treat: chosen at most three times (counts 0, 1 and 2) until the scene
// is loaded anew, however many runs start in it.
inline constexpr int kPondMaxSpawn = 2;

// Special tiles by world distance: the lake at 700 m (whales, a splash) and the milestone arches,
// due 125 m early because tiles are chosen by the bear's position 100 to 150 m behind the far edge.
inline constexpr int kLakeAt = 700;
inline constexpr int kArchLead = 125;

// Two trees stand at the roadside of every tile from the moment it is laid, one each side,
// staggered (x, z on the tile, which is 24 m long and centred on its origin).
inline constexpr Vec2 kRoadsideSpots[2] = {{-9.5f, -6.0f}, {10.5f, 9.0f}};

// Environment pieces per ordinary tile, per set: [min, max).
inline constexpr int kTreesMin = 3, kTreesMax = 7;
inline constexpr int kRocksMin = 1, kRocksMax = 4;
inline constexpr int kSmallMin = 2, kSmallMax = 6;

// Animals stand at the bear's height; their models stand on the ground 1.25 below.
inline constexpr float kCreatureHeight = 1.25f;
// An animal's contact volume reaches from the ground to 3.2 m: above the bear's feet at the top
// of its 2.5 m hop (2.7 m), so a bear jumping over one always touches it from above and the
// animal goes, instead of standing there for its whole minute.
inline constexpr float kAnimalContactHeight = 3.2f;
// The opening tile's balloon floats 5 m left of the centre line, 6 m up (its basket 2 m above the
// verge), 30 m into the tile: the camera turning to it keeps the bear within the narrow width of
// an upright screen (9 m out it swung the bear off the side, higher up off the bottom). At 8 m in
// it filled a third of a landscape window at the start of a run; this far ahead it is a balloon
// in the sky, and the look comes once the bear has set off (25 m away).
inline constexpr float kBalloonX = -5.0f;
inline constexpr float kBalloonHeight = 6.0f;
inline constexpr float kBalloonZ = 45.0f;
// A crossing animal starts this far to the side of the lane and walks across it, setting off when
// the bear is this far away: at running pace it reaches the lane about when the bear does.
inline constexpr float kCrossingStartX = 9.0f;
inline constexpr float kCrossingWakeDistance = 50.0f;
// Wanderers keep their origin a little above the ground so the ray under them starts in the air.
inline constexpr float kWandererLift = 0.3f;

// The jump prompt: a round button of 190 canvas units with its time ring.
inline constexpr float kPromptSize = 190.0f;

}  // namespace tb::scenes::world
