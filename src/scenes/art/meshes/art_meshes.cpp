#include "scenes/art/meshes/art_meshes.h"

#include "platform/core/world.h"
#include "platform/render/mesh_library.h"

namespace tb::art {
namespace {

// Marks a world whose library holds the art.
struct ArtMeshesAdded {};

}  // namespace

void addMeshes(World& world) {
  if (world.findLocal<ArtMeshesAdded>()) return;
  world.local<ArtMeshesAdded>();
  MeshLibrary& library = meshLibrary(world);
  meshes::addBearParts(library);
  meshes::addNature(library);
  meshes::addAnimals(library);
  meshes::addProps(library);
  meshes::addTiles(library);
}

}  // namespace tb::art
