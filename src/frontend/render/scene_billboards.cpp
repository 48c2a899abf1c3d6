// The quads of the scene: blob shadows on the ground, particles facing the camera, and 3D labels
// (with their bubbles), all in one streamed batch drawn after the opaque meshes.
#include <algorithm>

#include "frontend/gl/shaders.h"
#include "frontend/render/renderer.h"
#include "frontend/render/text_layout.h"
#include "platform/fx/particle_system.h"
#include "platform/render/text_label_3d.h"

namespace tb::render {
namespace {

// 17 floats, the sum of kBillboardLayout (3 + 2 + 4 + 4 + 4). The array goes to the batch as it
// is, so the count and order must change together with that layout and the shader.
struct BillboardVertex {
  float v[17];
};

BillboardVertex vertex(const Vec3& p, Vec2 uv, const Vec4& color, float mode, float outline = 0.0f, float aspect = 1.0f,
                       const Vec4& outlineColor = Vec4(0.0f)) {
  return {{p.x, p.y, p.z, uv.x, uv.y, color.r, color.g, color.b, color.a, mode, outline, aspect, 0.0f, outlineColor.r,
           outlineColor.g, outlineColor.b, outlineColor.a}};
}

// `ax` and `ay` are half the width and half the height as world vectors, so the quad spans twice
// each. Corners go round from bottom left, and uvMin belongs to that corner.
void quad(QuadBatch& batch, const Vec3& center, const Vec3& ax, const Vec3& ay, Vec2 uvMin, Vec2 uvMax,
          const Vec4& color, float mode, float outline = 0.0f, float aspect = 1.0f,
          const Vec4& outlineColor = Vec4(0.0f)) {
  const auto bl = vertex(center - ax - ay, uvMin, color, mode, outline, aspect, outlineColor);
  const auto br = vertex(center + ax - ay, {uvMax.x, uvMin.y}, color, mode, outline, aspect, outlineColor);
  const auto tr = vertex(center + ax + ay, uvMax, color, mode, outline, aspect, outlineColor);
  const auto tl = vertex(center - ax + ay, {uvMin.x, uvMax.y}, color, mode, outline, aspect, outlineColor);
  batch.addQuad(bl.v, br.v, tr.v, tl.v);
}

}  // namespace

// Opens a run at the current end of the batch unless the last run already has this mode. The count
// stays 0 until buildBillboards fills it in, so call this before adding the quads.
void Renderer::beginBillboardRun(int mode) {
  if (!billboardRuns_.empty() && billboardRuns_.back().mode == mode) return;
  billboardRuns_.push_back({billboards_->quadCount(), 0, mode});
}

// The order of adding is the order of drawing: shadows, then particles, then labels. Everything is
// rebuilt each frame, because particles and facing labels depend on the view.
void Renderer::buildBillboards(const SceneView& view) {
  using namespace gl::shaders;
  billboards_->clear();
  billboardRuns_.clear();
  beginBillboardRun(kModeShadow);
  for (const ShadowItem& s : list_.shadows)
    quad(*billboards_, s.position, {s.radius, 0.0f, 0.0f}, {0.0f, 0.0f, s.radius}, {0, 0}, {1, 1},
         {0.05f, 0.06f, 0.1f, s.opacity}, kModeShadow);
  beginBillboardRun(kModeParticle);
  for (const ParticleSystem* system : list_.particles)
    for (const Particle& p : system->particles()) {
      // A particle without a lifetime counts as fully aged, which also avoids a division by zero;
      // its alpha then becomes 0.
      const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      // Grow a little and fade out over the particle's life.
      const float half = 0.5f * p.size * (0.7f + 0.6f * life);
      Vec4 c = p.color;
      // Squaring holds the colour for longer at first: half way through its life a particle of
      // size 1 has grown to a half width of 0.5 and keeps 75% of its alpha.
      c.a *= 1.0f - life * life;
      quad(*billboards_, p.position, view.right * half, view.up * half, {0, 0}, {1, 1}, c, kModeParticle);
      ++stats_.particles;
    }
  for (const LabelItem& label : list_.labels) addLabel(view, label);
  for (std::size_t i = 0; i < billboardRuns_.size(); ++i) {
    // A run ends where the next begins, and the last at the end of the batch. With starts at 0, 3
    // and 10 and 14 quads in all, the counts are 3, 7 and 4.
    const std::size_t end = i + 1 < billboardRuns_.size() ? billboardRuns_[i + 1].first : billboards_->quadCount();
    billboardRuns_[i].count = end - billboardRuns_[i].first;
  }
  billboards_->upload();
}

// Lays the text out in atlas pixels around the origin, then maps those pixels to metres along two
// world axes. May open new runs, so it belongs between the clearing and the counting in
// buildBillboards.
void Renderer::addLabel(const SceneView& view, const LabelItem& item) {
  using namespace gl::shaders;
  const TextLabel3D& label = *item.label;
  TextStyle style;
  style.face = label.bold ? FontFace::Bold : FontFace::Regular;
  // At the base size the layout's scale is 1, so the metres per pixel below are the only scaling.
  style.pixelSize = FontAtlas::kBaseSize;
  style.horizontal = HAlign::Center;
  style.vertical = VAlign::Middle;
  style.wrap = false;
  style.truncate = false;
  // With centred alignment in a rectangle of no size, the block's middle falls on the origin,
  // which is the label's position.
  const TextLayout layout = layoutText(fonts_, decodeUtf8(label.text), style, Rect{0, 0, 0, 0});
  if (layout.glyphs.empty()) return;
  const float lineHeight = fonts_.metrics(style.face).lineHeight();
  float metresPerLine = label.size * item.scale;
  if (label.billboard && label.maxScreenLine > 0.0f) {
    const float depth = glm::dot(item.position - view.eye, view.forward);
    // The view is 2 * depth * tanHalfFov metres high at this depth, and maxScreenLine is the share
    // of it one line may take. At 0.05, depth 10 and a tangent of 0.5, a line is held to 0.5 m.
    // Behind the eye the limit is skipped, as it would turn negative.
    if (depth > 0.0f) metresPerLine = std::min(metresPerLine, label.maxScreenLine * 2.0f * depth * view.tanHalfFov);
  }
  const float metresPerPixel = metresPerLine / lineHeight;
  const Vec3 right = label.billboard ? view.right : item.rotation * Vec3(1, 0, 0);
  const Vec3 up = label.billboard ? view.up : item.rotation * Vec3(0, 1, 0);
  auto at = [&](Vec2 px) { return item.position + right * (px.x * metresPerPixel) + up * (px.y * metresPerPixel); };
  if (label.background.a > 0.0f) {
    // Added before the glyphs so that the text is drawn over its bubble; neither writes depth.
    beginBillboardRun(kModeBubble);
    // The padding follows the line height, so bubbles keep their proportions at any label size.
    const Vec2 pad(lineHeight * 0.5f, lineHeight * 0.3f);
    const Vec2 halfSize = layout.size * 0.5f + pad;
    quad(*billboards_, at({0, 0}), right * (halfSize.x * metresPerPixel), up * (halfSize.y * metresPerPixel), {0, 0},
         {1, 1}, label.background, kModeBubble, 0.0f, halfSize.x / halfSize.y, {0.2f, 0.2f, 0.25f, 1.0f});
  }
  const float outline = label.outlineColor.a > 0.0f ? 0.18f : 0.0f;
  beginBillboardRun(kModeGlyph);
  for (const LaidGlyph& g : layout.glyphs) {
    const Vec2 mid = (g.min + g.max) * 0.5f, half = (g.max - g.min) * 0.5f;
    quad(*billboards_, at(mid), right * (half.x * metresPerPixel), up * (half.y * metresPerPixel), g.uvMin, g.uvMax,
         label.color, kModeGlyph, outline, 1.0f, label.outlineColor);
  }
  ++stats_.labels;
}

// Needs the batch uploaded and the run counts set by buildBillboards, with blending and the depth
// test already on.
void Renderer::drawBillboards(const SceneView& view) {
  if (billboards_->quadCount() == 0) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Ground quads and facing quads need not share a winding, so both sides are drawn.
  glDisable(GL_CULL_FACE);
  // Quads are still hidden by nearer meshes but leave no depth, so the clear corners of one do not
  // cut holes in another.
  glDepthMask(GL_FALSE);
  for (const BillboardRun& run : billboardRuns_) {
    // The shadow and particle runs are opened even when there is nothing to put in them.
    if (run.count == 0) continue;
    const gl::Program& program = billboardModes_[run.mode];
    program.use();
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
    glUniform3fv(program.uniform("uEye"), 1, &view.eye[0]);
    glUniform3fv(program.uniform("uFogColor"), 1, &view.fogColor[0]);
    glUniform3fv(program.uniform("uFog"), 1, &view.fog[0]);
    glUniform1i(program.uniform("uAtlas"), 0);
    const bool shadow = run.mode == gl::shaders::kModeShadow;
    if (shadow) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // The negative offset pulls the shadow towards the viewer in depth only, without moving it
      // on screen.
      glPolygonOffset(-1.0f, -4.0f);  // shadows sit on the ground without fighting it
    }
    billboards_->draw(run.first, run.count);
    if (shadow) glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // Restores what render set for the scene, so the pass leaves depth writes and culling as it
  // found them.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace tb::render
