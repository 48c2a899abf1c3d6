#pragma once
// What one frame shows, gathered from the world in one walk over the active objects: the main
// camera, the sun, every enabled mesh renderer, blob shadow, particle system and 3D label. No GL
// here, so tests can check what would be drawn.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace tb {
class World;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextLabel3D;
struct MeshData;
}  // namespace tb

namespace tb::render {

struct MeshItem {
  const MeshRenderer* renderer = nullptr;
  const MeshData* mesh = nullptr;
  Mat4 model{1.0f};
  const Material* material = nullptr;
  float viewDepth = 0.0f;  // distance along the view, for sorting blended ones
};

struct ShadowItem {
  Vec3 position{0.0f};
  float radius = 0.5f;
  float opacity = 0.3f;
};

struct LabelItem {
  const TextLabel3D* label = nullptr;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float scale = 1.0f;
};

struct RenderList {
  const Camera* camera = nullptr;
  const Light* light = nullptr;
  std::vector<MeshItem> opaque;   // near to far
  std::vector<MeshItem> blended;  // back to front
  std::vector<ShadowItem> shadows;
  std::vector<const ParticleSystem*> particles;
  std::vector<LabelItem> labels;
};

// Fills `out` (its vectors keep their capacity from frame to frame).
void collectRenderList(const World& world, RenderList& out);

}  // namespace tb::render
