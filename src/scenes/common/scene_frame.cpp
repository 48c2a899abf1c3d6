/*
 * Supplies the parts that menu scenes share: a canvas that refits itself to the window, a loader
 * with its loading screen, and a camera with a sun. sceneCanvas comes before sceneLoader, which
 * needs a canvas to put the loading screen on; sceneCamera depends on neither. Each call creates
 * new objects, so a scene calls each of them once.
 */
#include "scenes/common/scene_frame.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/image.h"
#include "profile/level_loader.h"
#include "scenes/common/canvas_fit.h"
#include "scenes/common/ui_kit.h"

namespace tb::scenes {

GameObject& sceneCanvas(World& world, const std::string& name, int sortOrder) {
  GameObject& canvas = ui::canvas(world, name, sortOrder);
  canvas.addComponent<CanvasFit>();
  return canvas;
}

levelLoader& sceneLoader(World& world, GameObject& canvas) {
  GameObject& screen = ui::stretched(canvas, {.name = "LoadingScreen"});
  auto& backdrop = screen.addComponent<Image>();
  backdrop.color = {0.1f, 0.13f, 0.2f, 0.96f};
  backdrop.raycastTarget = true;  // nothing under it takes taps while a scene loads
  ui::label(
      screen,
      {.name = "Text", .text = "Loading...", .at = {0, 40}, .size = {600, 80}, .anchor = {0.5f, 0.5f}, .fontSize = 44});
  ui::image(screen, {.name = "Bar",
                     .at = {0, -40},
                     .size = {460, 36},
                     .anchor = {0.5f, 0.5f},
                     .sprite = "bar",
                     .colour = {0.3f, 0.34f, 0.44f, 1}});
  // Same place and size as the bar and added after it, so the coloured fill covers the dark bar
  // and uncovers it as it shrinks.
  GameObject& fill = ui::image(screen, {.name = "Fill",
                                        .at = {0, -40},
                                        .size = {460, 36},
                                        .anchor = {0.5f, 0.5f},
                                        .sprite = "bar",
                                        .colour = ui::kButton});
  auto& fillImage = *fill.getComponent<Image>();
  fillImage.fillMethod = Image::FillMethod::Horizontal;
  fillImage.fillOrigin = 1;  // the bar empties towards the right as the load goes on
  screen.setActive(false);

  // The loader has an object of its own outside the canvas, so it stays active while the loading
  // screen is hidden. It gets Refs to the screen and the fill image, the two things it needs for
  // showing progress.
  auto& loader = world.createObject("Loader").addComponent<levelLoader>();
  loader.loadingScreen = screen.ref();
  loader.fillImage = Ref<Image>(&fillImage);
  return loader;
}

GameObject& sceneCamera(World& world, Vec3 position, Vec3 target, float fieldOfView, Vec4 sky) {
  GameObject& camera = world.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition(position);
  camera.transform().lookAt(target);
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = fieldOfView;
  cam.clearColor = sky;
  // Fog has the colour of the sky, so distant objects fade into the background between 25 and 70
  // units instead of ending at a visible edge.
  cam.fogColor = Vec3(sky);
  cam.fogStart = 25.0f;
  cam.fogEnd = 70.0f;
  cam.isMain = true;
  GameObject& sun = world.createObject("Sun");
  // Tilted 50 degrees down and turned 30 degrees sideways, so light falls at a slant and shapes
  // get a lit and a shaded side.
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun.addComponent<Light>();
  return camera;
}

}  // namespace tb::scenes
