#pragma once
// Whether the texts a scene shows fit their boxes: each visible text laid out at its size on
// the screen, as the renderer lays it out, but without cutting what does not fit.
#include <gtest/gtest.h>

#include <string>

#include "frontend/render/text_layout.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"

namespace tb::test {

inline const render::FontAtlas& textFitFonts() {
  static const render::FontAtlas fonts = [] {
    render::FontAtlas atlas;
    std::string error;
    EXPECT_TRUE(atlas.loadDefault(error)) << error;
    return atlas;
  }();
  return fonts;
}

// Steps one frame at `width` x `height` and checks every text shown; `shown` names what the
// screen shows, for the failure messages. Answers how many texts were checked.
inline int expectTextsFit(World& world, int width, int height, const std::string& shown) {
  world.input().setScreenSize(width, height);
  world.step(1.0f / 60.0f);
  int texts = 0;
  forEachGraphic(world, [&](const UiDrawItem& item) {
    if (!item.text || item.text->text.empty() || item.color.w <= 0.002f) return;
    ++texts;
    render::TextStyle style;
    style.pixelSize = item.fontPixels;
    style.face = style.pixelSize >= 18.0f ? render::FontFace::Bold : render::FontFace::Regular;
    style.wrap = item.text->wrap;
    style.truncate = false;
    const render::TextLayout laid =
        render::layoutText(textFitFonts(), render::decodeUtf8(item.text->text), style, item.screenRect);
    EXPECT_LE(laid.size.y, item.screenRect.height + 1.0f)
        << shown << ": \"" << item.text->text << "\" (" << item.object->name() << ") is cut off at the bottom";
    EXPECT_LE(laid.size.x, item.screenRect.width + 1.0f)
        << shown << ": \"" << item.text->text << "\" (" << item.object->name() << ") runs out at the side";
  });
  return texts;
}

}  // namespace tb::test
