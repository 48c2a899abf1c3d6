// The interface: every graphic of every canvas in draw order, images as shapes with their fill,
// texts laid out in their rectangles, clipped where a scroll view or mask asks.
#include <algorithm>
#include <optional>

#include "frontend/gl/shaders.h"
#include "frontend/render/renderer.h"
#include "frontend/render/sprite_shapes.h"
#include "frontend/render/text_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"

namespace tb::render {
namespace {

// Text lighter than this (perceived lightness, 0 to 1) is drawn with a dark rim of this opacity.
constexpr float kRimmedLightness = 0.72f;
constexpr float kRimAlpha = 0.55f;

// A coin, star or heart left untinted (white) is drawn in its own colour: a coin is gold wherever
// it stands, as the coins on the track are. Any other tint is the scene's choice and is kept.
Vec4 ownColour(int shape, const Vec4& tint) {
  // Near-white counts as untinted, and the tint's alpha is kept below so a fading icon still
  // fades.
  if (tint.r < 0.98f || tint.g < 0.98f || tint.b < 0.98f) return tint;
  switch (shape) {
    case gl::shaders::kShapeCoin:
      return {1.0f, 0.8f, 0.2f, tint.a};
    case gl::shaders::kShapeStar:
      return {1.0f, 0.85f, 0.3f, tint.a};
    case gl::shaders::kShapeHeart:
      return {0.95f, 0.3f, 0.35f, tint.a};
    default:
      return tint;
  }
}

// One corner as the batch takes it: position 2, uv 2, colour 4, shape 1, size 2, a spare zero,
// fill 4, atlas 2, which makes 18 floats. The order has to agree with the vertex attributes.
struct UiVertex {
  float v[18];
};

UiVertex uiVertex(Vec2 p, Vec2 uv, const Vec4& c, float shape, Vec2 size, const Vec4& fill, Vec2 atlas) {
  return {{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, shape, size.x, size.y, 0.0f, fill.x, fill.y, fill.z, fill.w,
           atlas.x, atlas.y}};
}

void uiQuad(QuadBatch& batch, Vec2 lo, Vec2 hi, const Vec4& color, float shape, const Vec4& fill,
            Vec2 atlasLo = Vec2(0.0f), Vec2 atlasHi = Vec2(0.0f)) {
  // Every corner carries the full pixel size, while uv runs from 0 to 1 across the quad. Corners
  // go counter-clockwise from the lower left, y up.
  const Vec2 size = hi - lo;
  const auto bl = uiVertex(lo, {0, 0}, color, shape, size, fill, atlasLo);
  const auto br = uiVertex({hi.x, lo.y}, {1, 0}, color, shape, size, fill, {atlasHi.x, atlasLo.y});
  const auto tr = uiVertex(hi, {1, 1}, color, shape, size, fill, atlasHi);
  const auto tl = uiVertex({lo.x, hi.y}, {0, 1}, color, shape, size, fill, {atlasLo.x, atlasHi.y});
  batch.addQuad(bl.v, br.v, tr.v, tl.v);
}

HAlign horizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return HAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return HAlign::Right;
    default:
      return HAlign::Left;
  }
}

VAlign verticalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return VAlign::Middle;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return VAlign::Bottom;
    default:
      return VAlign::Top;
  }
}

Vec4 fillOf(const Image& image) {
  return {static_cast<float>(image.fillMethod), image.fillAmount(), static_cast<float>(image.fillOrigin),
          image.fillClockwise ? 1.0f : 0.0f};
}

}  // namespace

// Works in two passes: the first turns graphics into quads and groups them into runs, the second
// uploads everything once and draws the runs in order. Only neighbouring items are merged, so
// later graphics still cover earlier ones.
void Renderer::drawInterface(World& world, int width, int height) {
  using namespace gl::shaders;
  // Consecutive quads of one shape under one clip: one draw each.
  struct Run {
    std::size_t first = 0, count = 0;
    std::optional<Rect> clip;
    int shape = kShapeRect;
  };
  // Starts with one empty run so that runs.back() is valid from the first item on.
  std::vector<Run> runs(1);
  ui_quads_->clear();
  auto beginItem = [&](const std::optional<Rect>& clip, int shape) {
    Run& last = runs.back();
    if (last.clip == clip && last.shape == shape) return;
    // A run that got no quads, such as a text without glyphs, is taken over instead of being left
    // empty in the list.
    if (last.count == 0)
      last = {ui_quads_->quadCount(), 0, clip, shape};
    else
      runs.push_back({ui_quads_->quadCount(), 0, clip, shape});
  };
  // Counted from the run's start, so it grows as items join: a run starting at quad 10 with 14 in
  // the batch holds 4.
  auto endItem = [&] { runs.back().count = ui_quads_->quadCount() - runs.back().first; };

  forEachGraphic(world, [&](const UiDrawItem& item) {
    if (item.color.a <= 0.002f) return;
    const Rect& r = item.screenRect;
    ++stats_.uiItems;
    if (item.image) {
      const Image& image = *item.image;
      // Returns before beginItem, so an image filled to nothing adds no run, though it is already
      // counted in uiItems.
      if (image.fillMethod != Image::FillMethod::None && image.fillAmount() <= 0.0f) return;
      const int shape = shapeForSprite(image.sprite);
      beginItem(item.screenClip, shape);
      uiQuad(*ui_quads_, r.min(), r.max(), ownColour(shape, item.color), static_cast<float>(shape), fillOf(image));
    } else if (item.text && !item.text->text.empty()) {
      beginItem(item.screenClip, kShapeGlyph);
      const Text& text = *item.text;
      TextStyle style;
      style.pixelSize = item.fontPixels > 0.0f ? item.fontPixels : static_cast<float>(text.fontSize);
      // The face is chosen before best fit runs and stays: text of 24 pixels shrunk to 12 is still
      // bold.
      style.face = style.pixelSize >= 18.0f ? FontFace::Bold : FontFace::Regular;
      style.horizontal = horizontalOf(text.alignment);
      style.vertical = verticalOf(text.alignment);
      style.wrap = text.wrap;
      style.truncate = text.truncate;
      const std::u32string chars = decodeUtf8(text.text);
      if (text.bestFit && text.fontSize > 0) {
        // Brings the size limits to screen pixels: a font size of 20 shown at 30 pixels gives 1.5,
        // so limits of 10 and 40 become 15 and 60. The check above keeps the division from zero.
        const float scale = style.pixelSize / static_cast<float>(text.fontSize);
        style.pixelSize = bestFitSize(fonts_, chars, style, r, static_cast<float>(text.minSize) * scale,
                                      static_cast<float>(text.maxSize) * scale);
      }
      const TextLayout laid = layoutText(fonts_, chars, style, r);
      // Light text gets a thin dark rim, so white on pale sky or snow still reads.
      const Vec4 c = item.color;
      if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b > kRimmedLightness) {
        // The rim's offset grows with the text: 1 pixel up to size 18, 2 at 36, at most 3 from 54
        // on.
        const float o = std::clamp(style.pixelSize / 18.0f, 1.0f, 3.0f);
        // Scaled by the text's own alpha, so the rim fades along with it.
        const Vec4 rim{0.05f, 0.07f, 0.12f, c.a * kRimAlpha};
        // All rim copies go in before any real glyph, so no letter is darkened by its neighbour's
        // rim. Ten glyphs make 50 rim quads and 10 on top, all in one run.
        for (const Vec2 d : {Vec2(o, 0.0f), Vec2(-o, 0.0f), Vec2(0.0f, o), Vec2(0.0f, -o), Vec2(o, -o)})
          for (const LaidGlyph& g : laid.glyphs)
            uiQuad(*ui_quads_, g.min + d, g.max + d, rim, kShapeGlyph, Vec4(0.0f), g.uvMin, g.uvMax);
      }
      for (const LaidGlyph& g : laid.glyphs)
        uiQuad(*ui_quads_, g.min, g.max, item.color, kShapeGlyph, Vec4(0.0f), g.uvMin, g.uvMax);
    }
    endItem();
  });
  if (ui_quads_->quadCount() == 0) return;
  ui_quads_->upload();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Depth plays no part here; the order of drawing alone decides what is on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so the target keeps its coverage: half-transparent over opaque stays
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Run& run : runs) {
    // An empty run never triggers a compile, and a shape whose program fails loses only its own
    // quads.
    const gl::Program* program = run.count ? uiProgram(run.shape) : nullptr;
    if (!program) continue;
    program->use();
    // Uniforms belong to a program, and the program changes with the shape, so they are set for
    // each run.
    glUniform2f(program->uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program->uniform("uAtlas"), 0);
    if (run.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Scissor boxes start at the lower left, as y-up rectangles do. Adding 0.5 before the cast
      // rounds the size (99.6 becomes 100), and the clamp avoids a negative size, which GL
      // rejects.
      glScissor(static_cast<GLint>(run.clip->x), static_cast<GLint>(run.clip->y),
                static_cast<GLsizei>(std::max(0.0f, run.clip->width + 0.5f)),
                static_cast<GLsizei>(std::max(0.0f, run.clip->height + 0.5f)));
    }
    ui_quads_->draw(run.first, run.count);
    // Switched off again so that the next run without a clip, or later drawing, isn't cut.
    if (run.clip) glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace tb::render
