// The track: the scenery bands with their tile models, colours, dressing and opening tiles, the
// special tiles at chosen distances and the battle lane overlay.
#include <string>

#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "scenes/art/art.h"
#include "scenes/world/world_dressing.h"
#include "scenes/world/world_parts.h"
#include "scenes/world/world_sounds.h"
#include "scenes/world/world_tuning.h"
#include "world/in_tunnel_script.h"
#include "world/map_generator.h"
#include "world/surprise_particle.h"

namespace tb::scenes::world {

namespace {

using art::TileKind;

// A tile: ground on the layer "Ground", the floor under the lane and the drawn tile in the child
// "mesh", whose renderer gives the tile its length.
GameObject& tile(World& world, const std::string& name, TileKind kind) {
  // Both boxes are centred on the root along the track. The ground box has its centre at -0.5 and
  // a height of 1, so its top lies at 0; the floor box fills the space from 0 to kFloorHeight, and
  // a bear on the lane stands on that upper face.
  GameObject& t = world.createTemplate(name);
  t.setLayer(layers::Ground);
  auto& ground = t.addComponent<BoxCollider>();
  ground.setCenter({0.0f, -0.5f, 0.0f});
  ground.setSize({kTileWidth, 1.0f, kTileLength});
  GameObject& floor = world.createObject("Floor", &t);
  auto& floorBox = floor.addComponent<BoxCollider>();
  floorBox.setCenter({0.0f, kFloorHeight * 0.5f, 0.0f});
  floorBox.setSize({kFloorWidth, kFloorHeight, kTileLength});
  GameObject& mesh = art::buildTile(world, t, kind, kTileLength, kTileWidth);
  // tunnelTile looks the child up by this name, so the two must change together.
  mesh.setName("mesh");
  // Half a length back, so that a model running from 0 to kTileLength covers the same stretch as
  // the boxes, which reach half a length to either side of the root.
  mesh.transform().setLocalPosition({0.0f, 0.0f, -kTileLength * 0.5f});
  return t;
}

void addSign(World& world, GameObject& t, const std::string& text, float x, float z) {
  GameObject& sign = art::buildSign(world, t, text);
  sign.transform().setLocalPosition({x, 0.0f, z});
}

GameObject& tunnelTile(World& world, const std::string& name, TileKind kind) {
  GameObject& t = tile(world, name, kind);
  // Built inside "mesh", so the tunnel takes over that child's half-length shift and lines up with
  // the drawn tile.
  art::buildTunnel(world, *t.find("mesh"), kTileLength);
  GameObject& zone = world.createObject("TunnelZone", &t);
  auto& box = zone.addComponent<BoxCollider>();
  box.setTrigger(true);
  // The zone hangs on the root, which is already the middle of the tile, and needs no shift. It
  // spans -3 to 3 across, 0 to 4 in height and the full length, so it has no gap at either mouth.
  box.setCenter({0.0f, 2.0f, 0.0f});
  box.setSize({6.0f, 4.0f, kTileLength});
  zone.addComponent<inTunnelScript>();
  return t;
}

// A milestone arch with a celebration as the bear runs up to it.
GameObject& archTile(World& world, const std::string& name, const std::string& text) {
  // Arches stand on a Town tile whichever band they fall in, since special tiles are built outside
  // the bands.
  GameObject& t = tile(world, name, TileKind::Town);
  art::buildArch(world, t, text);
  GameObject& party = world.createObject("Celebration", &t);
  party.transform().setLocalPosition({0.0f, 4.0f, 0.0f});
  auto& sound = party.addComponent<AudioSource>();
  // The sound and both bursts below stay silent when the tile is laid; otherwise the party would
  // be over before the bear arrived.
  sound.playOnAwake = false;
  auto& cheer = party.addComponent<surpriseParticle>();
  cheer.source = Ref<AudioSource>(&sound);
  cheer.audios = worldClip("cheer");
  const Vec4 colours[2] = {{1.0f, 0.85f, 0.2f, 1.0f}, {0.3f, 0.8f, 1.0f, 1.0f}};
  for (int i = 0; i < 2; ++i) {
    GameObject& burst = world.createObject(i == 0 ? "P1" : "P2", &party);
    burst.transform().setLocalPosition({i == 0 ? -3.0f : 3.0f, 0.0f, 0.0f});
    auto& p = burst.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.looping = false;
    p.duration = 1.5f;
    // No steady stream: all 60 particles leave at time 0, and without looping each side fires once
    // per start.
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, 60}};
    p.startLifetime = 1.5f;
    p.startSpeed = 7.0f;
    p.startSize = 0.25f;
    p.startColor = colours[i];
    p.gravityModifier = 0.4f;
  }
  return t;
}

// A band is known only by its index, which must mean the same in kLooks, kLife, kBandRanges, the
// tree kinds of addRoadside and the cases of dressingOf. Moving or adding a band means changing
// all of them, the literal 9s, and the tests for bands 1 and 3 in band().
struct BandLook {
  const char* name;
  TileKind kind;
  Vec3 colour;
  const char* welcome;  // the opening tile's sign
};

// Band order as in kBandRanges.
const BandLook kLooks[9] = {
    {"Meadow", TileKind::Meadow, {0.5f, 0.78f, 0.36f}, "TOTTLE BEAR"},
    {"Farmland", TileKind::Town, {0.62f, 0.74f, 0.36f}, "FARMLAND"},
    {"Snow", TileKind::Snow, {0.93f, 0.95f, 0.98f}, "SNOW FIELDS"},
    {"Coast", TileKind::Beach, {0.98f, 0.9f, 0.66f}, "THE FAR COAST"},
    {"Forest", TileKind::Forest, {0.3f, 0.56f, 0.26f}, "FOREST"},
    {"Dunes", TileKind::Desert, {0.96f, 0.84f, 0.58f}, "DUNES"},
    {"Desert", TileKind::Desert, {0.9f, 0.72f, 0.45f}, "DESERT"},
    {"DarkWoods", TileKind::Forest, {0.16f, 0.3f, 0.2f}, "DARK WOODS"},
    {"Mist", TileKind::Forest, {0.46f, 0.56f, 0.58f}, "MIST"},
};

// Which animals cross and wander in each band (art::AnimalKind values).
struct BandLife {
  // Kept as int because addCrossingAnimal and addWanderer take the kind as a plain number.
  int crossing;
  int wanderer;
};
const BandLife kLife[9] = {
    {int(art::AnimalKind::Sheep), int(art::AnimalKind::Rabbit)},
    {int(art::AnimalKind::Cow), int(art::AnimalKind::Sheep)},
    {int(art::AnimalKind::Moose), int(art::AnimalKind::Rabbit)},
    {int(art::AnimalKind::Fox), int(art::AnimalKind::Rabbit)},
    {int(art::AnimalKind::Deer), int(art::AnimalKind::Rabbit)},
    {int(art::AnimalKind::Boar), int(art::AnimalKind::Fox)},
    {int(art::AnimalKind::Boar), int(art::AnimalKind::Fox)},
    {int(art::AnimalKind::Moose), int(art::AnimalKind::Deer)},
    {int(art::AnimalKind::Deer), int(art::AnimalKind::Fox)},
};

// What stands at the roadside of every tile of a band, laid with the tile itself: the dressing
// grows in over a second, so a boosted bear reached bare tiles; these come with the tile and sweep
// past at speed. A battle drops them with the rest of the tile's parts (the lanes are widened).
void addRoadside(World& world, GameObject& tile, int band) {
  // Indexed by band: entry 2 gives the snow band its snowy trees, entry 3 gives the coast its
  // palms.
  static constexpr art::TreeKind kKinds[9] = {art::TreeKind::Round, art::TreeKind::Round, art::TreeKind::Snowy,
                                              art::TreeKind::Palm,  art::TreeKind::Pine,  art::TreeKind::Palm,
                                              art::TreeKind::Palm,  art::TreeKind::Pine,  art::TreeKind::Pine};
  GameObject& side = world.createObject("Roadside", &tile);
  for (const Vec2 at : kRoadsideSpots) {
    GameObject& piece = world.createObject("Tree", &side);
    // A spot is a ground position, so its second value goes to z, along the track, and the height
    // stays 0.
    piece.transform().setLocalPosition({at.x, 0.0f, at.y});
    art::buildTree(world, piece, kKinds[band]);
  }
}

// Returns the band's dressing as templates with a minimum and maximum each. The templates are
// shared by the bands; only the mix and the numbers differ, as with boulders, which get a higher
// range in band 6 than in band 5.
std::vector<tb::IsiMap> dressingOf(int band, const Dressing& d) {
  const auto set = [](const Ref<GameObject>& p, int min, int max) { return tb::IsiMap{p, min, max, Vec3(0.0f)}; };
  switch (band) {
    case 0:
      return {set(d.roundTree, kTreesMin, kTreesMax), set(d.flowers, kSmallMin, kSmallMax), set(d.bush, 1, 3)};
    case 1:
      return {set(d.roundTree, 2, 5), set(d.bush, kSmallMin, kSmallMax), set(d.rock, kRocksMin, kRocksMax)};
    case 2:
      return {set(d.snowyPine, kTreesMin, kTreesMax), set(d.rock, kRocksMin, kRocksMax)};
    case 3:
      return {set(d.palm, kTreesMin, kTreesMax), set(d.rock, kRocksMin, kRocksMax), set(d.bush, 1, 3)};
    case 4:
      return {set(d.pine, kTreesMin + 2, kTreesMax + 3), set(d.bush, kSmallMin, kSmallMax), set(d.rock, 1, 3)};
    case 5:
      return {set(d.palm, 1, 4), set(d.boulder, kRocksMin, kRocksMax)};
    case 6:
      return {set(d.boulder, kRocksMin + 1, kRocksMax + 2), set(d.palm, 0, 2)};
    case 7:
      return {set(d.pine, kTreesMin + 2, kTreesMax + 3), set(d.snowyPine, 1, 3), set(d.mist, 1, 3)};
    // Band 8, the mist, and the fallback for an index outside the list.
    default:
      return {set(d.pine, kTreesMin, kTreesMax), set(d.mist, kSmallMin, kSmallMax), set(d.rock, 1, 3)};
  }
}

SpawnEnv band(World& world, int index, const Dressing& dressing, const Ref<GameObject>& hitEffect) {
  const BandLook& look = kLooks[index];
  const BandLife& life = kLife[index];
  const std::string prefix = look.name;
  SpawnEnv b;
  b.SceneName = look.name;
  b.SceneColor = Material::rgb(look.colour.r, look.colour.g, look.colour.b);
  b.StartMeter = kBandRanges[index].start;
  b.EndMeter = kBandRanges[index].end;
  b.IsiMap = dressingOf(index, dressing);

  // Dresses a finished tile and enters it in the band's models. It reads b.EndMeter at each call,
  // so the range above has to be filled in first. minMeter counts from the start of the run, not
  // of the band.
  const auto model = [&](GameObject& t, int minMeter = 0, int maxSpawn = 0) {
    addRoadside(world, t, index);
    b.ModelMap.push_back(MapModel{t.ref(), minMeter, b.EndMeter, maxSpawn, 0});
  };
  model(tile(world, prefix + "_Open", look.kind));
  GameObject& crossing = tile(world, prefix + "_Crossing", look.kind);
  // Even bands pass -1 and odd ones 1, so the side changes from band to band: meadow -1, farmland
  // 1, snow -1.
  addCrossingAnimal(world, crossing, life.crossing, index % 2 == 0 ? -1.0f : 1.0f, hitEffect);
  // The delay is added to the band's start: a band from 500 with a delay of 100 would give 600.
  // The open and wildlife tiles pass no minimum, so the band has models to lay before that.
  model(crossing, b.StartMeter + kCrossingDelay);
  GameObject& meadow = tile(world, prefix + "_Wildlife", look.kind);
  addWanderer(world, meadow, life.wanderer, -7.0f, -4.0f);
  addWanderer(world, meadow, life.wanderer, 8.0f, 6.0f);
  model(meadow);
  model(tunnelTile(world, prefix + "_Tunnel", look.kind), b.StartMeter + kTunnelDelay);
  // Farmland alone gets the pond, the one model here that passes its own spawn maximum.
  if (index == 1) {
    GameObject& pond = tile(world, prefix + "_Pond", look.kind);
    addSplash(world, pond, 0.0f);
    model(pond, 0, kPondMaxSpawn);
  }
  if (index == 3) {
    GameObject& shore = tile(world, prefix + "_Whales", TileKind::Beach);
    addWhale(world, shore, 32.0f, 0.0f);
    model(shore);
  }

  // The opening tile welcomes the player with a sign and something worth a look.
  GameObject& opening = tile(world, prefix + "_Welcome", look.kind);
  addSign(world, opening, look.welcome, 4.5f, -6.0f);
  addPointOfInterest(world, opening, kBalloonX, kBalloonZ);
  // The welcome tile does not go through model(), so it stays out of ModelMap and has no roadside
  // trees.
  b.firstMap = opening.ref();
  return b;
}

Ref<GameObject> lakeTile(World& world) {
  GameObject& t = tile(world, "Lake", TileKind::Beach);
  addWhale(world, t, 30.0f, -4.0f);
  addWhale(world, t, 36.0f, 8.0f);
  addSplash(world, t, 6.0f);
  return t.ref();
}

// Lane markings over the widened battle track.
Ref<GameObject> battleOverlay(World& world) {
  // Only drawn: the stripes carry no colliders, so the overlay does not change what the bear runs
  // on.
  GameObject& t = world.createTemplate("TrackBattle");
  for (int i = -1; i <= 1; ++i) {
    GameObject& stripe = world.createObject("Stripe", &t);
    // Stripes land at x -2, 0 and 2. The 0.04 lifts them out of the plane of the ground at 0, and
    // the half-length shift matches the one in tile().
    stripe.transform().setLocalPosition({static_cast<float>(i) * 2.0f, 0.04f, -kTileLength * 0.5f});
    auto& r = stripe.addComponent<MeshRenderer>("tile_lane", Material::rgb(0.98f, 0.98f, 0.95f));
    r.meshScale = {0.15f, 1.0f, kTileLength};
  }
  return t.ref();
}

}  // namespace

void buildTrack(World& world, MapGenerator& generator, const Ref<GameObject>& hitEffect) {
  generator.distanceTrigger = kLookAheadMargin;
  // Built once, before the loop, so all nine bands refer to the same pieces instead of each making
  // its own set.
  const Dressing dressing = buildDressing(world);
  for (int i = 0; i < 9; ++i) generator.SceneManager.push_back(band(world, i, dressing, hitEffect));

  generator.SpecialMaps.push_back(SpawnGen{lakeTile(world), Material(), kLakeAt, 1, false});
  const std::pair<int, const char*> arches[] = {{1000, "1 KM"},   {3000, "3 KM"},   {5000, "5 KM"},
                                                {10000, "10 KM"}, {21000, "21 KM"}, {42000, "42 KM"}};
  for (const auto& [metres, text] : arches) {
    GameObject& arch = archTile(world, "Arch" + std::to_string(metres), text);
    // Placed kArchLead before the distance on its sign, so the 1 KM arch is entered at 1000 -
    // kArchLead. The metres also keep the template names apart, as in "Arch1000" and "Arch3000".
    generator.SpecialMaps.push_back(SpawnGen{arch.ref(), Material(), metres - kArchLead, 1, false});
  }
  generator.TrackBattle = battleOverlay(world);
}

}  // namespace tb::scenes::world
