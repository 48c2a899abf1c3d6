#pragma once
// Meshes by name, one library per world, shared read-only by the renderer and by renderer
// bounds. The engine gives every library the plain shapes ("cube", "sphere", "lowpoly_sphere",
// "capsule", "cylinder", "cone", "plane", "quad", "disc"); the game's art adds its own.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh_data.h"

namespace tb {

class World;

class MeshLibrary {
 public:
  MeshLibrary();  // with the plain shapes

  // Null for an unknown name (logged once per name and library).
  const MeshData* find(std::string_view name) const;
  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

  // A taken name is replaced.
  void add(std::string name, MeshData mesh);

 private:
  std::map<std::string, MeshData, std::less<>> meshes_;
  mutable std::set<std::string, std::less<>> reported_;
};

// The world's library, made on first use.
MeshLibrary& meshLibrary(World& world);

namespace meshes {
// The plain shapes (mesh_primitives.cpp).
void addPrimitives(MeshLibrary& library);
}  // namespace meshes

}  // namespace tb
