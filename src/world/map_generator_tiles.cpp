// Laying one tile after the newest one, from the band that covers the bear's world distance.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "run/touch_control.h"
#include "world/map_generator.h"

namespace tb {

namespace {

constexpr float kLengthWithoutRenderer = 16.0f;
constexpr std::string_view kSpecialPrefix = "Special_";

void markSpecial(GameObject& tile) { tile.setName(std::string(kSpecialPrefix) + tile.name()); }

MeshRenderer* rendererInChildren(GameObject& object) {
  for (const auto& child : object.children())
    if (MeshRenderer* r = child->getComponentInChildren<MeshRenderer>(true)) return r;
  return nullptr;
}

}  // namespace

// Bands are chosen by the bear's distance in ReadDistance, not by where the tile will lie. Both
// ends are inclusive, so overlapping bands each lay a tile in one call, until a band with nothing
// eligible ends it. Clearing alreadySpwan normally holds back tile removal until a dressing
// routine finishes.
void MapGenerator::SpawnTileMap() {
  alreadySpwan = false;
  SpawnReady.reset();
  const int d = ReadDistance;
  for (SpawnEnv& band : SceneManager) {
    if (d < band.StartMeter || d > band.EndMeter) continue;
    if (!layFromBand(band, d)) return;
  }
}

bool MapGenerator::layFromBand(SpawnEnv& band, int d) {
  listMapReady.clear();
  for (const MapModel& model : band.ModelMap) {
    if (!model.prefObject) continue;
    const bool due = d >= std::max(model.MinMeter, band.StartMeter);
    // Counts start at 0, so a limit of 2 allows picks at 0, 1 and 2: three in all.
    const bool left = model.MaxSpawnCount == 0 || model.SpawnCount <= model.MaxSpawnCount;
    if (due && left) listMapReady.push_back(model.prefObject);
  }
  // LastTileLocation stays put here, which is how keepAhead knows to leave its loop.
  if (listMapReady.empty()) {
    log("No Map added to list");
    return false;
  }
  SpawnReady = listMapReady[static_cast<std::size_t>(random().range(0, static_cast<int>(listMapReady.size())))];
  // The pick is charged even when a special or opening tile replaces it below.
  for (MapModel& model : band.ModelMap)
    if (model.prefObject == SpawnReady) ++model.SpawnCount;

  if (!battleOrWaiting())
    for (SpawnGen& special : SpecialMaps) {
      if (d < special.SpawnAt || special.isSpawned || !special.specialTile) continue;
      special.isSpawned = true;
      SpawnReady = special.specialTile;
      // The model itself is renamed before it is copied; the name check below then leaves the tile
      // undressed.
      markSpecial(*special.specialTile);
    }

  float length = measureAndColour(*SpawnReady, band.SceneColor);
  bool unrotated = false;
  if (band.firstMap && !band.firstMapIsSpawned) {
    band.firstMapIsSpawned = true;
    SpawnReady = band.firstMap;
    markSpecial(*band.firstMap);
    // Without a renderer on "mesh" the length measured above stays in force.
    if (GameObject* mesh = band.firstMap->find("mesh"))
      if (MeshRenderer* r = mesh->getComponent<MeshRenderer>()) length = r->bounds().size().z;
    unrotated = true;
  } else {
    unrotated = random().range(0, 2) == 1;
  }

  const Quat rotation = unrotated ? identityRotation() : eulerDegrees(0.0f, 180.0f, 0.0f);
  // The tile's origin goes half a length past the far edge, so tiles meet end to end: edge -24 and
  // length 16 put it at -16, and the edge moves to -8.
  GameObject& tile =
      world().instantiate(*SpawnReady, {0.0f, TileSpawnHeght, LastTileLocation.z + length / 2.0f}, rotation);
  go.push_back(tile.ref());
  lastMapSize = length;

  if (inBattle()) widenForBattle(tile);

  if (tile.name().find(kSpecialPrefix) == std::string::npos)
    for (const tb::IsiMap& set : band.IsiMap)
      startRoutine(SpawnEnvirontment(tile.ref(), set.prefObject, random().range(set.MinSpawn, set.MaxSpawn), length,
                                     set.OptSpawnLoc));

  LastTileLocation.z = tile.transform().position().z + length / 2.0f;
  distance = LastTileLocation.z - distanceTrigger;
  return true;
}

// A renderer on the model's root gives the length of its box's half-extents vector, one on a
// child its z size; designers put a tile's ground on a child for an exact length.
float MapGenerator::measureAndColour(GameObject& model, const Material& colour) const {
  // A box of 12 by 0 by 16 has half-extents 6, 0, 8 and yields 10 here; on a child it yields 16.
  if (MeshRenderer* own = model.getComponent<MeshRenderer>()) {
    own->material = colour;
    return glm::length(own->bounds().extents);
  }
  if (MeshRenderer* child = rendererInChildren(model)) {
    child->material = colour;
    return child->bounds().size().z;
  }
  return kLengthWithoutRenderer;
}

void MapGenerator::widenForBattle(GameObject& tile) {
  // The lanes of a battle run through where a tile's roadside stands.
  if (GameObject* roadside = tile.find("Roadside")) world().destroy(*roadside);
  ++battleScaleFirstMap;
  const int runners = touch ? touch->BattlePlayerCount : 0;
  Vec3 scale(1.0f);
  // loadMap zeroes the counter, so a run's first four battle tiles are four times as wide. Later
  // ones follow the player count: 3 gives 2.4, fewer than two leaves the scale at 1.
  if (battleScaleFirstMap <= 4)
    scale = {4.0f, 1.0f, 1.0f};
  else if (runners >= 2)
    scale = {0.8f * static_cast<float>(runners), 1.0f, 1.0f};
  tile.transform().setLocalScale(scale);
  GameObject* overlaySource = TrackBattle.get();
  if (!overlaySource) return;
  GameObject& overlay = world().instantiate(*overlaySource, &tile);
  Vec3 p = overlay.transform().position();
  p.x = -0.89f;
  overlay.transform().setPosition(p);
  const Vec3 angles = tile.transform().localEulerAngles();
  // Cancels the tile's half turn, so the overlay faces the same way on turned and unturned tiles.
  overlay.transform().setLocalEulerAngles({angles.x, -angles.y, angles.z});
  // Cancels the widening inherited from the tile: at 4 the overlay's own x scale is quartered.
  overlay.transform().setLocalScale(overlay.transform().localScale() / scale);
}

}  // namespace tb
