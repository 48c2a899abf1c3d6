// The phone dialect: every shader compiles as GLSL ES 3.00 on an OpenGL ES 3.0 context, and a
// frame drawn there shows the same colours.
#include "frontend_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tb::test {
namespace {

using GlesTest = FrontendTest;

TEST_F(GlesTest, ShadersCompileAsGlslEs300) {
  // A second window with its own ES context; the shared window's context comes back after.
  SdlWindow window;
  SdlWindow::Options o;
  o.hidden = true;
  o.preferEs = true;
  o.width = 64;
  o.height = 64;
  std::string error;
  ASSERT_TRUE(window.open(o, error)) << error;
  if (window.dialect() != gl::Dialect::Es300) GTEST_SKIP() << "the driver has no OpenGL ES 3.0";
  {
    render::Renderer renderer;
    renderer.setSamples(0);
    ASSERT_TRUE(renderer.init(gl::Dialect::Es300, error)) << error;
    World world;
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& box = world.createObject("Box", &canvas);
    box.addComponent<RectTransform>().stretchToParent();
    box.addComponent<Image>().color = {0.0f, 1.0f, 0.0f, 1.0f};
    world.input().setScreenSize(64, 64);
    world.step(1.0f / 60.0f);
    renderer.render(world, 64, 64);
    const RgbaImage image = renderer.target().read();
    EXPECT_LE(distance(pixel(image, 32, 32), {0, 255, 0}), 6);
  }
  frontend_->window().makeCurrent();
}

}  // namespace
}  // namespace tb::test
