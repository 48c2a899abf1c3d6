/*
 * Puts the scene together in dependency order: the stage with camera, pedestal and bear, then the
 * canvas, the loader made on it, and last the list and buttons. The list is run by an
 * itemShopContainer, which receives its scroll view, entry template and page dots as references,
 * and the tabs call its filter. The back and run buttons are bound to the loader, so it has to
 * exist before them.
 */
#include "scenes/custom/custom_scene.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "profile/level_loader.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"
#include "scenes/art/art.h"
#include "scenes/common/coin_plate.h"
#include "scenes/common/scene_frame.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/bear_animator.h"
#include "shop/item_propertise.h"
#include "shop/item_shop_container.h"
#include "shop/player_equipment.h"

namespace tb::scenes {

namespace {

using ui::kDark;

// The bear stands on the upper half of a portrait screen; the list takes the lower half.
const Vec3 kCameraAt{0.0f, 2.0f, 6.0f};
const Vec3 kCameraLooksAt{0.0f, 0.4f, 0.0f};
constexpr float kFieldOfView = 40.0f;
const Vec4 kSky{0.78f, 0.88f, 0.98f, 1.0f};
// Two rows of three entries per page.
const Vec2 kCell{210.0f, 230.0f};
// Keep this a whole number of cells, here 630 by 460, and in step with kCell; otherwise a page
// would cut entries off at its edge.
const Vec2 kListView{3 * 210.0f, 2 * 230.0f};
constexpr float kListY = 390.0f;  // centre of the list, from the bottom edge

void stage(World& world) {
  sceneCamera(world, kCameraAt, kCameraLooksAt, kFieldOfView, kSky);
  GameObject& pedestal = world.createObject("Pedestal");
  pedestal.transform().setPosition({0.0f, -0.5f, 0.0f});
  pedestal.addComponent<MeshRenderer>("cylinder", Material::rgb(0.96f, 0.9f, 0.78f)).meshScale = {3.2f, 1.0f, 3.2f};
  GameObject& bear = world.createObject("CustomBear");
  bear.setTag("Player");
  bear.transform().setPosition({0.0f, art::kBearOriginHeight - 0.6f, 0.0f});
  bear.addComponent<Animator>(run::bearController());
  // The bear's look comes from a number in the current profile, read once while the scene is
  // built.
  const art::BearModel model = art::buildBearModel(world, bear, Profile::current(world).userInt(suffix::bearMaterial));
  bear.addComponent<PlayerEquipment>();
  (void)model;
}

// One entry: its icon, name and price on a card; the item's properties fill it in.
GameObject& entryTemplate(World& world) {
  GameObject& t = world.createTemplate("ItemEntry");
  auto& rect = t.addComponent<RectTransform>();
  // The card is 16 smaller than its cell each way, 194 by 214, which leaves a gap between
  // neighbouring entries.
  rect.sizeDelta = kCell - Vec2(16.0f);
  t.addComponent<Image>().color = {1, 1, 1, 0.95f};
  t.getComponent<Image>()->sprite = "panel";
  // Children are placed from the card's top-left corner, so half this width, 97, centres them
  // across.
  const Vec2 size = rect.sizeDelta;
  ui::image(t, {.name = "Image",
                .at = {size.x * 0.5f, -80},
                .size = {110, 110},
                .sprite = "circle",
                .colour = {0.9f, 0.9f, 0.9f, 1}});
  ui::label(
      t, {.name = "ItemName", .at = {size.x * 0.5f, -155}, .size = {size.x - 12, 36}, .fontSize = 26, .colour = kDark});
  ui::image(
      t, {.name = "CoinIcon", .at = {40, -193}, .size = {30, 30}, .sprite = "coin", .colour = {1.0f, 0.8f, 0.2f, 1}});
  // Sits 10 right of the card's middle, at x = 107, because the coin icon takes the left end of
  // the row.
  ui::label(t, {.name = "Price",
                .at = {size.x * 0.5f + 10, -193},
                .size = {120, 34},
                .fontSize = 26,
                .colour = {0.55f, 0.35f, 0.1f, 1}});
  t.addComponent<itemPropertise>();
  return t;
}

void list(World& world, GameObject& canvas) {
  GameObject& panel = ui::panel(canvas, {.name = "ShopPanel",
                                         .at = {0, kListY},
                                         .size = {kListView.x + 40, 660},
                                         .anchor = {0.5f, 0},
                                         .colour = {0.13f, 0.16f, 0.24f, 0.9f}});
  // The centre is at 630 / 2 + 20 = 335 across and 330 down, the middle of the 670 by 660 panel,
  // leaving 20 free at each side and 100 above and below for the tabs and dots.
  GameObject& view = ui::element(panel, {.name = "Viewport", .at = {kListView.x * 0.5f + 20, -330}, .size = kListView});
  // Clips what is scrolled out of the viewport; without it the entries of other pages would show
  // over the panel.
  view.addComponent<RectMask>();
  GameObject& content = ui::element(view, {.name = "Content", .size = kListView});
  auto* contentRect = content.getComponent<RectTransform>();
  // Replaces the centre pivot that element sets. With pivot and anchor both at the top-left and no
  // offset, the content starts at the viewport's corner and any added width extends to the right.
  contentRect->pivot = {0.0f, 1.0f};
  contentRect->anchoredPosition = {0.0f, 0.0f};
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.content = Ref<RectTransform>(contentRect);
  scroll.horizontal = true;
  scroll.vertical = false;

  GameObject& dots = ui::element(panel, {.name = "PageDots", .at = {kListView.x * 0.5f + 20, -610}, .size = {300, 30}});
  GameObject& dot = world.createTemplate("Dot");
  dot.addComponent<RectTransform>().sizeDelta = {22, 22};
  auto& dotImage = dot.addComponent<Image>();
  dotImage.sprite = "circle";
  dotImage.color = {1, 1, 1, 0.85f};

  // The container is created and filled in before the tabs, because their clicks are bound to it.
  auto& container = panel.addComponent<itemShopContainer>();
  container.list = Ref<ScrollRect>(&scroll);
  container.cellSize = kCell;
  container.itemObect = entryTemplate(world).ref();
  container.scrollCircle = dot.ref();
  container.scrollCircleContainer = dots.ref();

  const char* kinds[] = {"HAT", "CLOTH", "BAG", "SHOES"};
  // Each tab takes a quarter of the list's width less a gap of 10: 147.5 wide, with centres at
  // 98.75, 256.25 and so on. A click passes nothing but i to filterEquip, so reordering kinds
  // would change the captions without changing what each tab filters.
  for (int i = 0; i < 4; ++i)
    ui::button(panel, {.name = std::string("Tab") + kinds[i],
                       .caption = kinds[i],
                       .at = {20 + kListView.x * (0.125f + 0.25f * static_cast<float>(i)), -40},
                       .size = {kListView.x * 0.25f - 10, 60},
                       .onClick = boundTo(container, [i](itemShopContainer& c) { c.filterEquip(i); }),
                       .fontSize = 28});
}

}  // namespace

void buildCustomScene(World& world) {
  stage(world);
  GameObject& canvas = sceneCanvas(world);
  levelLoader& loader = sceneLoader(world, canvas);
  list(world, canvas);

  ui::coinPlate(canvas, -72.0f);
  ui::button(canvas, {.name = "BackButton",
                      .at = {70, -72},
                      .size = {96, 96},
                      .anchor = {0, 1},
                      .onClick = boundTo(loader, &levelLoader::prevLevel),
                      .colour = {1, 1, 1, 0.9f},
                      .sprite = "arrowLeft"});
  // Placed from the bottom centre, so a positive y lifts it, unlike the back button, which hangs
  // from the top-left corner with a negative y.
  ui::button(canvas, {.name = "RunButton",
                      .caption = "RUN!",
                      .at = {0, 90},
                      .size = {420, 130},
                      .anchor = {0.5f, 0},
                      .onClick = boundTo(loader, &levelLoader::nextlevel),
                      .colour = {0.36f, 0.78f, 0.36f, 1},
                      .fontSize = 60});
}

}  // namespace tb::scenes
