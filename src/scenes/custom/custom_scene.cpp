/*
 * Assembles the customisation scene in a fixed order. The stage comes first because the list, the
 * interface and the tour each take the CharacterCustom it returns; the canvas, the loader and the
 * two detail panels follow, as those parts hang on them. The small sound library is built on the
 * first lookup and shared by later ones.
 */
#include "scenes/custom/custom_scene.h"

#include "platform/core/world.h"
#include "profile/level_loader.h"
#include "scenes/common/scene_frame.h"
#include "scenes/common/shop_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/rewards/reward_parts.h"
#include "shop/character_custom.h"

namespace tb::scenes {

namespace custom {

AudioClipRef customClip(const std::string& name) {
  static const AudioLibrary library = [] {
    AudioLibrary l;
    l.add("cling", 0.6f);
    l.add("unlock", 0.6f);
    return l;
  }();
  return library.find(name);
}

}  // namespace custom

void buildCustomScene(World& world) {
  rewards::buildAdsObjects(world);
  CharacterCustom& custom = custom::buildStage(world);
  // The bear's CharacterCustom starts before the first frame, once everything below is wired.
  GameObject& canvas = sceneCanvas(world);
  levelLoader& loader = sceneLoader(world, canvas);
  custom.DetailPanel = ui::shopDetailPanelTemplate(world);
  GameObject& fixedPanel = custom::buildFixedDetailPanel(canvas);
  custom::buildList(world, canvas, custom, custom.DetailPanel, fixedPanel.ref());
  fixedPanel.setSiblingIndex(canvas.children().size() - 1);  // over the list
  custom::buildInterface(world, canvas, custom, loader);
  custom::buildTour(world, canvas, custom);
  // Done last, when the other parts have put their children on the canvas, so the loading screen
  // ends up over them.
  if (GameObject* screen = loader.loadingScreen.get()) screen->setSiblingIndex(canvas.children().size() - 1);
}

}  // namespace tb::scenes
