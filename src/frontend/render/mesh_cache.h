#pragma once
// GPU copies of the mesh library's meshes, uploaded on first draw and kept (the library never
// changes after it is built).
#include <epoxy/gl.h>

#include <unordered_map>

namespace tb {
struct MeshData;
}

namespace tb::render {

class MeshCache {
 public:
  struct Gpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const Gpu& get(const MeshData& mesh);
  std::size_t size() const { return meshes_.size(); }

 private:
  std::unordered_map<const MeshData*, Gpu> meshes_;
};

}  // namespace tb::render
