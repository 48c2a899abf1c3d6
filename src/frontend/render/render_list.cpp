/*
 * Walks the world once and gathers what may be visible into lists for drawing: opaque and blended
 * meshes, shadows, particle systems and labels. Meshes are tested for distance and then against
 * the camera's sight line, and one that fails either test loses its shadow too; labels face only
 * the sight line. The two mesh lists are sorted by depth at the end. Items hold pointers into the
 * world, so the result must be used before those objects change or go away.
 */
#include "frontend/render/render_list.h"

#include <algorithm>
#include <limits>

#include "frontend/render/sight_line.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"

namespace tb::render {

namespace {

// Past the far plane, or past the end of a fog that melts into the sky, nothing shows.
float sightDistance(const Camera* camera) {
  // Without a camera nothing is dropped for distance.
  if (!camera) return std::numeric_limits<float>::infinity();
  if (camera->fog && camera->fogUsesClearColor) return std::min(camera->farClip, camera->fogEnd);
  return camera->farClip;
}

// How far around its anchor a label covers, in lines of its text.
constexpr float kLabelReach = 2.5f;

// Measures from the eye to the nearest point of the box, not to its centre: gaps of 3, 4 and 0
// along the axes give 25, just within a sight of 5. An eye inside the box gives 0.
bool withinSight(const Bounds& b, const Vec3& eye, float sight) {
  const Vec3 outside = glm::max(glm::abs(b.center - eye) - b.extents, Vec3(0.0f));
  return glm::dot(outside, outside) <= sight * sight;
}

}  // namespace

void collectRenderList(const World& world, RenderList& out) {
  // Clearing keeps the vectors' memory, so a list reused each frame soon stops allocating.
  out.opaque.clear();
  out.blended.clear();
  out.shadows.clear();
  out.particles.clear();
  out.labels.clear();
  out.camera = Camera::main(world);
  out.light = Light::main(world);
  const Vec3 eye = out.camera ? out.camera->transform().position() : Vec3(0.0f);
  const Vec3 forward = out.camera ? out.camera->transform().forward() : Vec3(0, 0, 1);
  const float sight = sightDistance(out.camera);
  const SightLine line = SightLine::of(out.camera);

  world.forEachObject(
      [&](GameObject& o) {
        for (const auto& c : o.components()) {
          if (!c->enabled() || c->isDestroyed()) continue;
          const Component* comp = c.get();
          if (auto* r = dynamic_cast<const MeshRenderer*>(comp)) {
            const MeshData* mesh = r->meshData();
            if (!mesh || mesh->empty()) continue;
            const Bounds bounds = r->bounds();
            if (!withinSight(bounds, eye, sight)) continue;
            MeshItem item{r, mesh, r->modelMatrix(), &r->effectiveMaterial(), 0.0f};
            if (line.blockedBy(o, bounds, item.model, *mesh)) continue;
            // Depth along the view direction of the model's origin, which is the fourth column of
            // its matrix, not of the centre of its bounds.
            item.viewDepth = glm::dot(Vec3(item.model[3]) - eye, forward);
            (item.material->isTransparent() ? out.blended : out.opaque).push_back(item);
            if (r->castShadow) {
              const Bounds& b = bounds;
              // Follows the longer ground side of the box: 4 by 2 gives 0.5 * 4 * 0.75 = 1.5.
              const float radius = 0.5f * std::max(b.size().x, b.size().z) * 0.75f;
              out.shadows.push_back({Vec3(b.center.x, b.min().y + 0.03f, b.center.z), radius, 0.3f});
            }
          } else if (auto* s = dynamic_cast<const BlobShadow*>(comp)) {
            const Vec3 scale = o.transform().lossyScale();
            out.shadows.push_back(
                {o.transform().position(), s->radius * std::max(std::abs(scale.x), std::abs(scale.z)), s->opacity});
          } else if (auto* p = dynamic_cast<const ParticleSystem*>(comp)) {
            if (p->particleCount() > 0) out.particles.push_back(p);
          } else if (auto* l = dynamic_cast<const TextLabel3D*>(comp)) {
            if (l->text.empty()) continue;
            const Vec3 scale = o.transform().lossyScale();
            // A label of size 0.5 at scale 2 reaches 2.5 * 0.5 * 2 = 2.5 around its anchor; abs()
            // keeps that positive for mirrored objects.
            if (line.blockedBy(o, o.transform().position(), kLabelReach * l->size * std::abs(scale.y))) continue;
            out.labels.push_back({l, o.transform().position(), o.transform().rotation(), std::abs(scale.y)});
          }
        }
      },
      false);
  // Opaque ones near to far, so the depth test spares the shading of hidden pixels.
  std::sort(out.opaque.begin(), out.opaque.end(),
            [](const MeshItem& a, const MeshItem& b) { return a.viewDepth < b.viewDepth; });
  // Far to near, since blending needs what lies behind to be drawn already.
  std::sort(out.blended.begin(), out.blended.end(),
            [](const MeshItem& a, const MeshItem& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace tb::render
