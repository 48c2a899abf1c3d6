#include "scenes/start/start_scene.h"

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "profile/level_loader.h"
#include "profile/play_games_script.h"
#include "scenes/art/art.h"
#include "scenes/common/scene_frame.h"
#include "scenes/common/ui_kit.h"

namespace tb::scenes {

namespace {

constexpr Vec4 kBackdrop{0.98f, 0.78f, 0.36f, 1.0f};

// "PlayGames": the glue and its loading overlay, on a canvas of their own above every scene's,
// so the overlay goes with the glue from scene to scene.
void buildGlue(World& world) {
  GameObject& root = world.createObject("PlayGames");
  auto& glue = root.addComponent<PlayGamesScript>();
  // The skin names, in skin-list order, so skin ownership reaches the save record.
  glue.material = art::bearSkinNames();
  GameObject& canvas = world.createObject("Overlay", &root);
  canvas.addComponent<Canvas>().sortOrder = 900;
  GameObject& loading = ui::stretched(canvas, {.name = "PanelLoading"});
  auto& dim = loading.addComponent<Image>();
  dim.color = {0.05f, 0.06f, 0.1f, 0.6f};
  dim.raycastTarget = true;
  ui::label(loading,
            {.name = "Text", .text = "Signing in...", .size = {600, 90}, .anchor = {0.5f, 0.5f}, .fontSize = 46});
  loading.setActive(false);
  glue.PanelLoading = loading.ref();
}

}  // namespace

void buildStartScene(World& world) {
  buildGlue(world);
  GameObject& canvas = sceneCanvas(world);
  GameObject& back = ui::stretched(canvas, {.name = "Backdrop"});
  back.addComponent<Image>().color = kBackdrop;
  ui::label(canvas, {.name = "Title",
                     .text = "TOTTLE BEAR",
                     .at = {0, 80},
                     .size = {680, 160},
                     .anchor = {0.5f, 0.5f},
                     .fontSize = 96,
                     .colour = ui::kDark});
  ui::label(canvas, {.name = "Tagline",
                     .text = "left, right, left, right...",
                     .at = {0, -40},
                     .size = {640, 60},
                     .anchor = {0.5f, 0.5f},
                     .fontSize = 34,
                     .colour = {0.35f, 0.22f, 0.1f, 1}});
  sceneLoader(world, canvas).nextOnStart = true;
}

}  // namespace tb::scenes
