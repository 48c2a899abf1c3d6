#pragma once
// The game's meshes, each family in a file of its own, added to a world's mesh library.
namespace tb {
class MeshLibrary;
class World;
}  // namespace tb

namespace tb::art {

// Puts every mesh of the game's art into the world's library, once per world. The art builders
// call it, so a world that holds any of the art can draw and measure it.
void addMeshes(World& world);

namespace meshes {
void addBearParts(MeshLibrary& library);
void addNature(MeshLibrary& library);
void addAnimals(MeshLibrary& library);
void addProps(MeshLibrary& library);
void addTiles(MeshLibrary& library);
}  // namespace meshes

}  // namespace tb::art
