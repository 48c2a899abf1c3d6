#pragma once
// Draws the world into the frame target: the active scene through its main camera (lit meshes
// with distance fog, blob shadows, particle billboards, 3D labels), then every canvas of the
// interface on top. Needs a current GL 3.3 core or GLES 3.0 context.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/gl/shader.h"
#include "frontend/render/font_atlas.h"
#include "frontend/render/frame_target.h"
#include "frontend/render/mesh_cache.h"
#include "frontend/render/quad_batch.h"
#include "frontend/render/render_list.h"

namespace tb {
class World;
}

namespace tb::render {

struct FrameStats {
  int meshDraws = 0;
  int particles = 0;
  int labels = 0;
  int uiItems = 0;
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and builds the font atlas (kept in `cacheDir` when given); false with a
  // reason.
  bool init(gl::Dialect dialect, std::string& error, const std::filesystem::path& cacheDir = {});
  // Multisampling of the frame (0 for none). A software rasteriser never multisamples: there it
  // costs more than it shows.
  void setSamples(int samples) { samples_ = softwareRasteriser_ ? 0 : samples; }
  bool softwareRasteriser() const { return softwareRasteriser_; }

  // One frame at `width` x `height` pixels; the result stays in the frame target.
  void render(World& world, int width, int height);
  void present(int windowWidth, int windowHeight) const { target_.present(windowWidth, windowHeight); }
  const FrameTarget& target() const { return target_; }
  const FrameStats& stats() const { return stats_; }
  const FontAtlas& fonts() const { return fonts_; }

 private:
  struct SceneView {
    Mat4 viewProj{1.0f};
    Vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float tanHalfFov = 0.5f;
    Vec3 fogColor{1.0f};
    Vec3 fog{0.0f};  // start, end, on
  };
  void drawMeshes(const SceneView& view, const std::vector<MeshItem>& items);
  void buildBillboards(const SceneView& view);
  void addLabel(const SceneView& view, const LabelItem& item);
  void drawBillboards(const SceneView& view);
  void drawInterface(World& world, int width, int height);
  // The interface program of a shape, compiled the first time it is drawn; null if it fails.
  const gl::Program* uiProgram(int shape);

  // Consecutive quads of one billboard mode (shadows need their own depth offset).
  struct BillboardRun {
    std::size_t first = 0, count = 0;
    int mode = 0;
  };
  void beginBillboardRun(int mode);

  gl::Dialect dialect_ = gl::Dialect::Desktop330;
  gl::Program mesh_;
  gl::Program billboardModes_[4];
  std::map<int, std::unique_ptr<gl::Program>> uiShapes_;
  std::vector<BillboardRun> billboardRuns_;
  FontAtlas fonts_;
  GLuint atlasTexture_ = 0;
  std::unique_ptr<QuadBatch> billboards_, ui_quads_;
  MeshCache meshes_;
  FrameTarget target_;
  RenderList list_;
  FrameStats stats_;
  int samples_ = 4;
  bool softwareRasteriser_ = false;
  // Uniform locations of the mesh program, looked up once.
  struct {
    GLint model, viewProj, normalMatrix, base, second, patternColor, pattern, patternScale, emissive, unlit, sunDir,
        sunColor, ambient, eye, fogColor, fog;
  } mu_{};
};

}  // namespace tb::render
