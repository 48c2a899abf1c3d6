// Track tiles, the tunnel, obstacles, coin bonuses, signs and arches.
#include "platform/render/text_label_3d.h"
#include "scenes/art/art.h"
#include "scenes/art/art_parts.h"

namespace tb::art {
namespace {

// Colours of the three surfaces of one tile, as red, green and blue from 0 to 1.
struct TileLook {
  Vec3 ground, lane, verge;
};

TileLook lookOf(TileKind kind) {
  switch (kind) {
    case TileKind::Forest:
      return {{0.36f, 0.62f, 0.3f}, {0.66f, 0.5f, 0.34f}, {0.28f, 0.52f, 0.26f}};
    case TileKind::Snow:
      return {{0.93f, 0.95f, 0.98f}, {0.74f, 0.8f, 0.88f}, {0.98f, 0.99f, 1.0f}};
    case TileKind::Desert:
      return {{0.93f, 0.8f, 0.55f}, {0.8f, 0.62f, 0.4f}, {0.85f, 0.7f, 0.45f}};
    case TileKind::Beach:
      return {{0.98f, 0.9f, 0.66f}, {0.86f, 0.72f, 0.5f}, {0.5f, 0.78f, 0.4f}};
    case TileKind::Town:
      return {{0.55f, 0.72f, 0.42f}, {0.55f, 0.56f, 0.6f}, {0.45f, 0.65f, 0.35f}};
    // Meadow doubles as the fallback: its colours are returned after the switch, so a kind without
    // a case of its own gets them too.
    case TileKind::Meadow:
      break;
  }
  return {{0.5f, 0.78f, 0.36f}, {0.8f, 0.64f, 0.44f}, {0.42f, 0.7f, 0.32f}};
}

// The text gets a child object of its own, and the component is returned so that callers can go on
// to set its colour, outline and billboard mode.
TextLabel3D& label(World& world, GameObject& parent, const char* name, const std::string& text, Vec3 at, float size) {
  GameObject& o = emptyPart(world, parent, name, at);
  auto& l = o.addComponent<TextLabel3D>();
  l.text = text;
  l.size = size;
  return l;
}

}  // namespace

// The ground renderer sits on the tile itself, while lane, verges and sea are children. Lengths
// and widths go only into meshScale, so objects later parented to the tile are not stretched.
// addMeshes comes first because the parts refer to their meshes by name.
GameObject& buildTile(World& world, GameObject& parent, TileKind kind, float length, float width) {
  addMeshes(world);
  const TileLook look = lookOf(kind);
  GameObject& tile = world.createObject("Tile", &parent);
  auto& ground =
      tile.addComponent<MeshRenderer>("tile_ground", Material::rgb(look.ground.r, look.ground.g, look.ground.b));
  ground.meshScale = {width, 1.0f, length};
  // Fixed whatever the tile's width is, and matched to the tunnel mesh, whose walls have their
  // inner faces at x = -3 and 3.
  const float laneWidth = 6.0f;
  GameObject& lane = meshPart(world, tile, "Lane", "tile_lane", Material::rgb(look.lane.r, look.lane.g, look.lane.b));
  lane.getComponent<MeshRenderer>()->meshScale = {laneWidth, 1.0f, length};
  for (float side : {-1.0f, 1.0f}) {
    // The centre is at 3 + 0.4 = 3.4 m from the middle. The bumps are 0.9 wide, so they start at
    // 2.95 and just cover the edge of the lane.
    GameObject& verge = meshPart(world, tile, side < 0 ? "VergeL" : "VergeR", "tile_verge",
                                 Material::rgb(look.verge.r, look.verge.g, look.verge.b),
                                 {side * (laneWidth * 0.5f + 0.4f), 0.0f, 0.0f});
    verge.getComponent<MeshRenderer>()->meshScale = {1.0f, 1.0f, length};
  }
  if (kind == TileKind::Beach) {
    Material sea = Material::solid({0.3f, 0.62f, 0.9f, 1.0f});
    // The sea lies on the +x side only. Half of its 30 m is added to the ground's half width so
    // that its near edge meets the ground's edge: with a width of 20 the centre is at 25 and the
    // water runs from 10 to 40. It lies 0.3 below ground level.
    GameObject& water = meshPart(world, tile, "Water", "tile_water", sea, {width * 0.5f + 15.0f, -0.3f, 0.0f});
    water.getComponent<MeshRenderer>()->meshScale = {30.0f, 1.0f, length};
  }
  return tile;
}

GameObject& buildTunnel(World& world, GameObject& parent, float length) {
  GameObject& tunnel = meshPart(world, parent, "Tunnel", "tile_tunnel", Material::rgb(0.62f, 0.58f, 0.55f));
  // Only the depth is scaled; stretching x would move the walls away from the lane's edges.
  tunnel.getComponent<MeshRenderer>()->meshScale = {1.0f, 1.0f, length};
  return tunnel;
}

GameObject& buildObstacle(World& world, GameObject& parent, int variant) {
  // Variants 1, 3, 5 and so on give the fence, even ones the log. The rails take the red given
  // here, while the log's mesh has fixed paints and needs no colour.
  if (variant % 2 == 1) return meshPart(world, parent, "Fence", "fence", Material::rgb(0.85f, 0.35f, 0.3f));
  GameObject& log = meshPart(world, parent, "Log", "log", Material());
  log.getComponent<MeshRenderer>()->castShadow = true;
  return log;
}

// Coin and value are siblings under an empty root, so the coin can be turned or bobbed without
// dragging the text along, and moving or removing the root affects both.
GameObject& buildCoinBonus(World& world, GameObject& parent, const std::string& valueText) {
  GameObject& root = world.createObject("CoinBonus", &parent);
  Material gold;
  gold.emissive = {0.25f, 0.18f, 0.0f};
  GameObject& coin = meshPart(world, root, "Coin", "coin", gold, {0.0f, 1.0f, 0.0f});
  coin.getComponent<MeshRenderer>()->castShadow = true;
  TextLabel3D& value = label(world, root, "CoinValue", valueText, {0.0f, 1.9f, 0.0f}, 0.45f);
  value.color = {1.0f, 0.9f, 0.3f, 1.0f};
  return root;
}

GameObject& buildSign(World& world, GameObject& parent, const std::string& text) {
  GameObject& sign = meshPart(world, parent, "Sign", "sign_post", Material());
  sign.getComponent<MeshRenderer>()->castShadow = true;
  // Board and text are both children of the post at the same height of 1.7, so they move with it;
  // change the two heights together.
  meshPart(world, sign, "Board", "sign_board", Material(), {0.0f, 1.7f, 0.0f});
  TextLabel3D& l = label(world, sign, "Text", text, {0.0f, 1.7f, -0.08f}, 0.3f);
  // Without billboarding the text stays flat on the board and turns with the sign instead of
  // towards the camera. The outline is cleared to zero alpha below, leaving plain lettering.
  l.billboard = false;
  l.color = {0.3f, 0.18f, 0.08f, 1.0f};
  l.outlineColor = Vec4(0.0f);
  return sign;
}

GameObject& buildArch(World& world, GameObject& parent, const std::string& text) {
  Material m = Material::rgb(0.95f, 0.55f, 0.25f);
  // Fills the panel that the arch mesh paints with Paint::second; the orange goes to the pillars
  // and the beam.
  m.secondColor = {1.0f, 0.95f, 0.85f, 1.0f};
  GameObject& arch = meshPart(world, parent, "Arch", "arch", m);
  TextLabel3D& l = label(world, arch, "Text", text, {0.0f, 4.1f, -0.2f}, 0.5f);
  l.billboard = false;
  l.color = {0.8f, 0.3f, 0.1f, 1.0f};
  l.outlineColor = Vec4(0.0f);
  return arch;
}

}  // namespace tb::art
