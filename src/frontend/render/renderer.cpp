/*
 * Sets up the GL programs, the font texture and the quad batches once, then turns a world into one
 * finished frame per call to render. A frame gathers a RenderList, draws its opaque meshes, fills
 * the billboard batch, draws blended meshes and billboards, and lays the interface over the
 * result. The passes share the frame target, the counters, the atlas texture and the GL state, and
 * each relies on the state left by the one before. init must have returned true before render is
 * called, since the batches and uniform locations are made at its end.
 */
#include "frontend/render/renderer.h"

#include <cmath>

#include "frontend/gl/shaders.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace tb::render {
namespace {

// Billboard vertex: position, uv, colour, extra (mode, outline, aspect, -), outline colour.
const std::vector<int> kBillboardLayout = {3, 2, 4, 4, 4};
// Interface vertex: position, uv, colour, shape (id, w, h, -), fill, atlas uv.
const std::vector<int> kUiLayout = {2, 2, 4, 4, 4, 2};

}  // namespace

// The id stays 0 until init reaches the texture, so a renderer whose init failed early deletes
// nothing here. The context must still be current.
Renderer::~Renderer() {
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// Steps run in order and stop at the first failure with the reason in `error`. Whatever was built
// before that stays owned by the members.
bool Renderer::init(gl::Dialect dialect, std::string& error, const std::filesystem::path& cacheDir) {
  namespace s = gl::shaders;
  // glGetString can return null, which must not reach std::string, so it becomes an empty name and
  // counts as hardware.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string rendererName = name ? name : "";
  softwareRasteriser_ = rendererName.find("llvmpipe") != std::string::npos ||
                        rendererName.find("softpipe") != std::string::npos ||
                        rendererName.find("SwiftShader") != std::string::npos;
  // Replaces the default of 4 samples. setSamples reads the same flag, so a later call cannot turn
  // multisampling back on.
  if (softwareRasteriser_) samples_ = 0;
  // Must come before the uiProgram calls below, which compile with the stored dialect and not with
  // the parameter.
  dialect_ = dialect;
  if (!mesh_.build(s::kMeshVertex, s::kMeshFragment, dialect, error)) return false;
  for (int mode = 0; mode < 4; ++mode)
    if (!billboardModes_[mode].build(s::kBillboardVertex, s::billboardFragment(mode), dialect, error)) return false;
  // The shapes every screen has are compiled now; icons when first seen.
  for (int shape : {s::kShapeRect, s::kShapeRounded, s::kShapeButton, s::kShapeGlyph})
    if (!uiProgram(shape)) {
      // uiProgram logs the compiler's message itself and returns only null, so the caller gets
      // this general reason.
      error = "the interface shaders do not compile";
      return false;
    }
  // An empty directory is passed on empty; joining the file name to it would give a path relative
  // to the working directory.
  if (!fonts_.loadDefault(error, cacheDir.empty() ? cacheDir : cacheDir / "font-atlas.bin")) return false;

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // The atlas has one byte per pixel and tightly packed rows. With GL's default alignment of 4, a
  // width that is not a multiple of 4 would shear the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fonts_.width(), fonts_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               fonts_.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  billboards_ = std::make_unique<QuadBatch>(kBillboardLayout);
  ui_quads_ = std::make_unique<QuadBatch>(kUiLayout);

  const GLuint id = mesh_.id();
  auto u = [id](const char* name) { return glGetUniformLocation(id, name); };
  // Filled by position, so this order must match the fields of mu_ in the header exactly. All are
  // GLint, and a swapped pair would compile without complaint.
  mu_ = {u("uModel"),   u("uViewProj"),     u("uNormalMatrix"), u("uBase"),  u("uSecond"), u("uPatternColor"),
         u("uPattern"), u("uPatternScale"), u("uEmissive"),     u("uUnlit"), u("uSunDir"), u("uSunColor"),
         u("uAmbient"), u("uEye"),          u("uFogColor"),     u("uFog")};
  return true;
}

// Without a camera the scene is skipped, but the frame is still cleared to a sky colour and the
// interface still drawn.
void Renderer::render(World& world, int width, int height) {
  stats_ = {};
  target_.begin(width, height, samples_);
  collectRenderList(world, list_);

  const Camera* camera = list_.camera;
  const Vec4 clear = camera ? camera->clearColor : Vec4(0.55f, 0.8f, 0.95f, 1.0f);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // glClear obeys the depth mask, so writing has to be on or the old depth values would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    SceneView view;
    // A height of 0 is taken as 1 to keep the division finite.
    const float aspect = static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1);
    view.viewProj = camera->projectionMatrix(aspect) * camera->viewMatrix();
    view.eye = camera->transform().position();
    view.right = camera->transform().right();
    view.up = camera->transform().up();
    view.forward = camera->transform().forward();
    view.tanHalfFov = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    view.fogColor = camera->fogUsesClearColor ? Vec3(clear) : camera->fogColor;
    view.fog = {camera->fogStart, camera->fogEnd, camera->fog ? 1.0f : 0.0f};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors x (see Camera::viewMatrix)
    glDisable(GL_BLEND);
    drawMeshes(view, list_.opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Fills and uploads the batch only; the quads appear in drawBillboards, after the blended
    // meshes.
    buildBillboards(view);
    drawMeshes(view, list_.blended);
    drawBillboards(view);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
  drawInterface(world, width, height);
  glDisable(GL_BLEND);
  target_.resolve();
}

// A failed build is stored as null, so a broken shape is compiled and logged once, not every
// frame.
const gl::Program* Renderer::uiProgram(int shape) {
  auto it = uiShapes_.find(shape);
  if (it == uiShapes_.end()) {
    auto program = std::make_unique<gl::Program>();
    std::string error;
    if (!program->build(gl::shaders::kUiVertex, gl::shaders::uiFragment(shape), dialect_, error)) {
      logWarning("render: interface shape " + std::to_string(shape) + ": " + error);
      program.reset();
    }
    it = uiShapes_.emplace(shape, std::move(program)).first;
  }
  return it->second.get();
}

// The list must be all opaque or all blended: the first item alone decides the depth mask for the
// whole call. Its order is kept, as blended meshes need back to front.
void Renderer::drawMeshes(const SceneView& view, const std::vector<MeshItem>& items) {
  if (items.empty()) return;
  mesh_.use();
  const Light* light = list_.light;
  const Vec3 sunDir = light ? light->direction() : Light::defaultDirection();
  const Vec3 sunColor = light ? light->color * light->intensity : Vec3(1.0f, 0.96f, 0.88f) * 0.85f;
  const Vec3 ambient = light ? light->ambient : Vec3(0.52f, 0.56f, 0.64f);
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
  glUniform3fv(mu_.sunDir, 1, &sunDir[0]);
  glUniform3fv(mu_.sunColor, 1, &sunColor[0]);
  glUniform3fv(mu_.ambient, 1, &ambient[0]);
  glUniform3fv(mu_.eye, 1, &view.eye[0]);
  glUniform3fv(mu_.fogColor, 1, &view.fogColor[0]);
  glUniform3fv(mu_.fog, 1, &view.fog[0]);
  const bool blended = items.front().material->isTransparent();
  glDepthMask(blended ? GL_FALSE : GL_TRUE);
  for (const MeshItem& item : items) {
    const Material& m = *item.material;
    // The inverse transpose keeps normals at right angles to the surface under uneven scale: a
    // model stretched by 2 in x scales normals by 0.5 in x.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix3fv(mu_.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4fv(mu_.base, 1, &m.color[0]);
    glUniform3fv(mu_.second, 1, &m.secondColor[0]);
    glUniform4fv(mu_.patternColor, 1, &m.patternColor[0]);
    glUniform1i(mu_.pattern, static_cast<int>(m.pattern));
    glUniform1f(mu_.patternScale, m.patternScale);
    glUniform3fv(mu_.emissive, 1, &m.emissive[0]);
    glUniform1i(mu_.unlit, m.unlit ? 1 : 0);
    // A mirrored object (a right shoe made from a left one) turns its triangles round.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
    const MeshCache::Gpu& gpu = meshes_.get(*item.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
  }
  glBindVertexArray(0);
  // Back to the winding and depth writes that the next pass expects, whatever the last item was.
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
}

}  // namespace tb::render
