#pragma once
// Procedural meshes by name: the primitives ("cube", "sphere", "capsule", "cylinder", "cone",
// "plane", "quad", "disc") and the game's art (bear parts, trees, rocks, animals, tiles, props).
// Built once on first use and shared read-only by the renderer and by renderer bounds.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh_data.h"

namespace tb {

class MeshLibrary {
 public:
  // Every mesh of the game. Thread-safe to call; the first call builds them.
  static const MeshLibrary& shared();

  // Null for an unknown name (logged once per name).
  const MeshData* find(std::string_view name) const;
  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

  // Used while building the shared library; a taken name is replaced.
  void add(std::string name, MeshData mesh);

 private:
  std::map<std::string, MeshData, std::less<>> meshes_;
};

// The mesh families, each in a file of its own under meshes/.
namespace meshes {
void addPrimitives(MeshLibrary& library);
void addBearParts(MeshLibrary& library);
void addNature(MeshLibrary& library);
void addAnimals(MeshLibrary& library);
void addProps(MeshLibrary& library);
void addTiles(MeshLibrary& library);
}  // namespace meshes

}  // namespace tb
