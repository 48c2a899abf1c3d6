#pragma once
// MapGenerator: lays the track tile by tile ahead of the bear and removes the tiles it has left
// behind. Which tile models are eligible depends on the world distance, so the scenery changes
// in bands along the track; every ordinary tile is then dressed with environment pieces that
// pop up one after another.
//
//   map_generator.cpp          registration, loading the track, the per-frame step
//   map_generator_tiles.cpp    laying one tile
//   map_generator_dressing.cpp dressing a tile with environment pieces
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace tb {

class RunController;
class MeshRenderer;

// A tile model of a band.
struct MapModel {
  Ref<GameObject> prefObject;
  int MinMeter = 0;       // never earlier than the band's StartMeter
  int MaxMeter = 0;       // carried, not consulted
  int MaxSpawnCount = 0;  // 0 = unlimited; eligible while SpawnCount <= MaxSpawnCount
  int SpawnCount = 0;     // counts across runs until the scene is loaded anew
};

// An environment set that dresses every ordinary tile of a band.
struct IsiMap {
  Ref<GameObject> prefObject;
  int MinSpawn = 0;  // pieces per tile: [MinSpawn, MaxSpawn)
  int MaxSpawn = 0;
  Vec3 OptSpawnLoc{0.0f};  // tile-local position of every piece; zero = random
};

// A scenery band: active from StartMeter to EndMeter (inclusive) of world distance.
struct SpawnEnv {
  std::string SceneName;  // designer's label
  Material SceneColor;    // given to the chosen tile model before it is copied
  std::vector<MapModel> ModelMap;
  int StartMeter = 0;
  int EndMeter = 0;
  Ref<GameObject> firstMap;  // optional opening tile, laid once as the band's first tile
  Material firstMapMaterial;
  float firstMapSize = 0.0f;
  bool firstMapIsSpawned = false;
  std::vector<tb::IsiMap> IsiMap;
};

// A one-off tile laid once per run from a world distance on.
struct SpawnGen {
  Ref<GameObject> specialTile;
  Material SceneColor;
  int SpawnAt = 0;
  int CountSpawn = 0;
  bool isSpawned = false;
};

class MapGenerator : public Behaviour<MapGenerator> {
 public:
  static constexpr std::string_view kTypeName = "MapGenerator";
  static void reflect(Reflector<MapGenerator>& r);

  // Scene data.
  std::vector<SpawnEnv> SceneManager;
  std::vector<SpawnGen> SpecialMaps;
  Ref<GameObject> TrackBattle;  // lane overlay added to every tile in battle
  Ref<GameObject> Score;        // shows the stored best distance

  float distanceTrigger = 15.0f;  // look-ahead margin, used twice
  float TileDownSpeed = 50.0f;    // metres per second at which tiles sink to y = 0
  float TileSpawnHeght = 20.0f;   // height at which a new tile appears
  // Carried, no behaviour.
  Vec3 MapModelTileSize{20.0f, 20.0f, 20.0f};
  float TileDestroyTime = 10.0f;
  int maxMapCountOnWorld = 5;
  float EnvOffsetY = 0.1f;

  // State.
  std::vector<Ref<GameObject>> go;           // live tiles, in the order they were laid
  std::vector<Ref<GameObject>> SpawnClones;  // live environment pieces
  std::vector<Ref<GameObject>> listMapReady;
  Ref<GameObject> SpawnReady;
  Vec3 LastTileLocation{0.0f};  // z: far edge of the newest tile
  float lastMapSize = 0.0f;
  float distance = 0.0f;  // trigger line: far edge of the newest tile minus distanceTrigger
  int ReadDistance = 0;   // world distance of the bear as of the last frame
  int battleScaleFirstMap = 0;
  bool spn = false;
  bool loadmap = false;
  bool alreadySpwan = false;
  Ref<RunController> touch;
  Ref<GameObject> player;

  void loadMap();
  void SpawnTileMap();
  Routine SpawnEnvirontment(Ref<GameObject> tile, Ref<GameObject> piece, int count, float tileLength,
                            Vec3 fixedLocation);

  void start() override;
  void update() override;

  // Live tiles and pieces right now (for checks and the debug listing).
  int liveTileCount() const;
  int livePieceCount() const;

 private:
  bool inBattle() const;
  bool battleOrWaiting() const;
  // Steps 3 to 14 of laying a tile for one band; false when the call must stop.
  bool layFromBand(SpawnEnv& band, int d);
  float measureAndColour(GameObject& model, const Material& colour) const;
  void widenForBattle(GameObject& tile);
  void sinkAndRemoveTiles();
  bool hasMoreLiveTilesThan(int n) const;
  void keepAhead(float bearSpeed);
  void removeTile(std::size_t index);
  void dropDestroyedPieces();
  void applyStartRanges(int startKm);
  Routine waitReady();
  Routine growPiece(Ref<GameObject> piece, Ref<GameObject> tile);

  bool waitingLogged_ = false;  // "WAITING" is logged when the wait begins, not every frame
};

}  // namespace tb
