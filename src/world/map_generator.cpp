#include "world/map_generator.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

// Tiles are normally removed only after a dressing routine has finished since the last tile was
// laid. A bear much faster than the dressing (the supersonic boost) would then leave every tile
// in place; past this many live tiles the ones far behind go anyway.
constexpr int kMostLiveTiles = 12;
// The most tiles laid at once around the bear, however fast it runs: near 3 km of track, more
// than a boosted bear covers while the newest tiles sink into place.
constexpr int kTileBudget = 120;

}  // namespace

void MapGenerator::reflect(Reflector<MapGenerator>& r) {
  r.field("distanceTrigger", &MapGenerator::distanceTrigger)
      .field("TileDownSpeed", &MapGenerator::TileDownSpeed)
      .field("TileSpawnHeght", &MapGenerator::TileSpawnHeght)
      .field("MapModelTileSize", &MapGenerator::MapModelTileSize)
      .field("TileDestroyTime", &MapGenerator::TileDestroyTime)
      .field("maxMapCountOnWorld", &MapGenerator::maxMapCountOnWorld)
      .field("EnvOffsetY", &MapGenerator::EnvOffsetY)
      .field("LastTileLocation", &MapGenerator::LastTileLocation)
      .field("lastMapSize", &MapGenerator::lastMapSize)
      .field("distance", &MapGenerator::distance)
      .field("ReadDistance", &MapGenerator::ReadDistance)
      .field("battleScaleFirstMap", &MapGenerator::battleScaleFirstMap)
      .field("spn", &MapGenerator::spn)
      .field("loadmap", &MapGenerator::loadmap)
      .field("alreadySpwan", &MapGenerator::alreadySpwan)
      .property("tileCount", [](const MapGenerator& m) { return m.liveTileCount(); })
      .property("pieceCount", [](const MapGenerator& m) { return m.livePieceCount(); })
      .property("newestTile",
                [](const MapGenerator& m) {
                  GameObject* tile = m.go.empty() ? nullptr : m.go.back().get();
                  return tile ? tile->name() : std::string();
                })
      .references("SceneManager",
                  [](const MapGenerator& m) {
                    std::vector<ReferenceSlot> slots;
                    for (const SpawnEnv& band : m.SceneManager) {
                      for (const MapModel& model : band.ModelMap) slots.push_back(referenceSlot(model.prefObject));
                      for (const tb::IsiMap& set : band.IsiMap) slots.push_back(referenceSlot(set.prefObject));
                    }
                    return slots;
                  })
      .references("SpecialMaps",
                  [](const MapGenerator& m) {
                    std::vector<ReferenceSlot> slots;
                    for (const SpawnGen& tile : m.SpecialMaps) slots.push_back(referenceSlot(tile.specialTile));
                    return slots;
                  })
      .reference("TrackBattle", &MapGenerator::TrackBattle)
      .reference("Score", &MapGenerator::Score)
      .op("loadMap", &MapGenerator::loadMap)
      .op("SpawnTileMap", &MapGenerator::SpawnTileMap);
}

void MapGenerator::start() { startRoutine(waitReady()); }

Routine MapGenerator::waitReady() {
  co_await waitSeconds(1.0f);
  loadMap();
}

bool MapGenerator::inBattle() const {
  const RunController* t = touch.get();
  return t && (t->isBattleStart() || t->isBattleMode());
}

bool MapGenerator::battleOrWaiting() const {
  const RunController* t = touch.get();
  return t && (t->isBattleStart() || t->isBattleMode() || t->isBattleWaiting());
}

void MapGenerator::loadMap() {
  battleScaleFirstMap = 0;
  SpawnReady.reset();
  loadmap = true;
  RunController* control = ws::findRunner(world());  // either form: the track follows any bear
  GameObject* bear = control ? &control->gameObject() : nullptr;
  player = bear ? bear->ref() : Ref<GameObject>();
  touch = Ref<RunController>(control);
  alreadySpwan = false;

  while (!go.empty()) {
    GameObject* tile = go.back().live();
    if (!tile) break;
    go.pop_back();
    world().destroy(*tile);
  }
  dropDestroyedPieces();  // they went with their tiles

  widgets::setText(Score, std::to_string(Profile::current(world()).userInt(suffix::newScore)) + " m");

  const float startKm = touch ? touch->startKm : 0.0f;
  const Vec3 bearPos = bear ? bear->transform().position() : Vec3(0.0f);
  LastTileLocation = {bearPos.x, bearPos.y, startKm - 24.0f};
  distance = 0.0f;
  ReadDistance = 0;

  for (SpawnEnv& band : SceneManager) band.firstMapIsSpawned = false;
  for (SpawnGen& special : SpecialMaps) special.isSpawned = false;
  applyStartRanges(ws::roundToInt(startKm));

  if (bear)
    for (int i = 0; i < 3; ++i) SpawnTileMap();
}

// The 1, 3 and 5 km start points move the later bands so that the scenery the player unlocked
// comes first. The written ranges stay until the scene is loaded anew.
void MapGenerator::applyStartRanges(int startKm) {
  struct Range {
    std::size_t band;
    int from, to;
  };
  static const std::vector<Range> k1km = {{4, 1001, 4000},   {6, 4001, 6000},    {8, 6001, 11000},   {2, 11001, 30000},
                                          {5, 30001, 52000}, {7, 52001, 100000}, {3, 100001, 200000}};
  static const std::vector<Range> k3km = {{6, 3001, 5000},   {8, 5001, 10000},   {2, 10001, 11000},
                                          {5, 11001, 32000}, {7, 32001, 100000}, {3, 100001, 200000}};
  static const std::vector<Range> k5km = {
      {8, 5001, 10000}, {2, 10001, 11000}, {5, 11001, 32000}, {7, 32001, 100000}, {3, 100001, 200000}};
  const std::vector<Range>* rows = startKm == 1020   ? &k1km
                                   : startKm == 3020 ? &k3km
                                   : startKm == 5020 ? &k5km
                                                     : nullptr;
  if (!rows) return;
  for (const Range& r : *rows) {
    if (r.band >= SceneManager.size()) continue;
    SceneManager[r.band].StartMeter = r.from;
    SceneManager[r.band].EndMeter = r.to;
  }
}

void MapGenerator::update() {
  GameObject* bear = player.live();
  if (!bear) return;
  RunController* t = touch.get();
  const bool waiting = t && t->isWaiting;
  if (waiting != waitingLogged_) {
    waitingLogged_ = waiting;
    if (waiting) log("WAITING");
  }
  if (waiting) return;
  sinkAndRemoveTiles();
  if (t) ReadDistance = ws::roundToInt(t->distance) + ws::roundToInt(t->startKm);
  if (static_cast<float>(ws::roundToInt(distance)) - distanceTrigger <= static_cast<float>(ReadDistance)) spn = true;

  const int n = random().range(1, 3);
  if (spn) {
    spn = false;
    for (int slot = 0; slot < n + 1; ++slot) {
      if (loadmap) {
        loadmap = false;
        continue;
      }
      SpawnTileMap();
    }
  }
  keepAhead(t ? t->forwardSpeed() : 0.0f);
}

// Two or three tiles a request cannot keep up with a boosted bear, which covers tens of metres a
// frame. The track reaches past the usual look-ahead by as far as the bear runs while a new tile
// sinks into place (and a little more, for a bear still speeding up and the frame or two before
// a tile starts sinking), so no tile comes into view still in the air.
void MapGenerator::keepAhead(float bearSpeed) {
  constexpr float kSpareSeconds = 0.15f;
  const float sinkSeconds = (TileDownSpeed > 0.0f ? TileSpawnHeght / TileDownSpeed : 0.0f) + kSpareSeconds;
  const float line =
      static_cast<float>(ReadDistance) + 2.0f * distanceTrigger + std::max(bearSpeed, 0.0f) * sinkSeconds;
  while (LastTileLocation.z < line && liveTileCount() < kTileBudget) {
    const float edge = LastTileLocation.z;
    SpawnTileMap();
    if (LastTileLocation.z <= edge) return;  // no band covers the bear's distance: asked again next frame
  }
}

void MapGenerator::sinkAndRemoveTiles() {
  GameObject& bear = *player;
  const float step = TileDownSpeed * time().deltaTime;
  const bool overfull = hasMoreLiveTilesThan(kMostLiveTiles);
  // Moving a tile moves only what hangs below it: a bear at the top of its own tree stands
  // where it stood for the whole loop.
  const bool bearIsRoot = !bear.parent();
  Vec3 bearPos = bear.transform().position();
  const bool stepKeepsRest = step >= 0.0f;  // moveTowards(+0, 0, step) gives +0 back
  for (std::size_t i = go.size(); i-- > 0;) {
    GameObject* tile = go[i].live();
    if (!tile) break;
    Transform& t = tile->transform();
    const bool root = !tile->parent();
    Vec3 p = root ? t.localPosition() : t.position();
    // A tile with a parent is always set again: its round trip through the parent's inverse is
    // not exact. A tile that has landed is left untouched: setting the same pose would still
    // mark it changed, and every physics query would then re-check all its colliders.
    if (!(root && stepKeepsRest && std::bit_cast<std::uint32_t>(p.y) == 0u)) {
      const float y = moveTowards(p.y, 0.0f, step);
      if (std::bit_cast<std::uint32_t>(y) != std::bit_cast<std::uint32_t>(p.y) || !root) {
        p.y = y;
        t.setPosition(p);
      }
    }

    if (!alreadySpwan && !overfull) continue;
    if (!bearIsRoot) bearPos = bear.transform().position();
    if (bearPos.z <= p.z + lastMapSize + 16.0f) continue;
    // The bear must stand on something else, so a tile is never pulled from under it.
    RaycastHit hit;
    PhysicsSystem* physics = physicsOf(world());
    const bool standing =
        physics && physics->raycast(bearPos, -bear.transform().up(), 1.0f, kDefaultRaycastLayers, &hit);
    GameObject* below = standing ? hit.gameObject() : nullptr;
    if (below && &ws::topmost(*below) == tile) continue;
    if (!below && !overfull) continue;
    removeTile(i);
  }
}

void MapGenerator::removeTile(std::size_t index) {
  GameObject* tile = go[index].get();
  go.erase(go.begin() + static_cast<std::ptrdiff_t>(index));
  if (tile) world().destroy(*tile);
  dropDestroyedPieces();
}

void MapGenerator::dropDestroyedPieces() {
  std::erase_if(SpawnClones, [](const Ref<GameObject>& piece) { return !piece.live(); });
}

int MapGenerator::liveTileCount() const {
  int n = 0;
  for (const Ref<GameObject>& tile : go)
    if (tile.live()) ++n;
  return n;
}

// Only the first so many live tiles need counting.
bool MapGenerator::hasMoreLiveTilesThan(int n) const {
  int live = 0;
  for (const Ref<GameObject>& tile : go)
    if (tile.live() && ++live > n) return true;
  return false;
}

int MapGenerator::livePieceCount() const {
  int n = 0;
  for (const Ref<GameObject>& piece : SpawnClones)
    if (piece.live()) ++n;
  return n;
}

}  // namespace tb
