// The world's part of the run screen: the jump prompt with its time ring, the blocking layer and
// praise text, the records table and start-point buttons, the next-goal banner, the run timer,
// the coin texts and the signs shown in front of the camera.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/touch_control.h"
#include "scenes/common/show_while_empty.h"
#include "scenes/common/ui_kit.h"
#include "scenes/world/world_parts.h"
#include "scenes/world/world_tuning.h"
#include "world/coin_popup.h"
#include "world/personal_records.h"
#include "world/touch_button_script.h"

namespace tb::scenes::world {

namespace {

// A template of the interface: a rect transform the copy is placed by.
GameObject& uiTemplate(World& world, const char* name, Vec2 size) {
  // The UI layer is set on the template's root; children are added by the caller.
  GameObject& t = world.createTemplate(name);
  t.setLayer(layers::UI);
  auto& rect = t.addComponent<RectTransform>();
  // Equal anchors give the copy a fixed size that does not stretch with its parent, and its
  // position counts from the parent's bottom left corner.
  rect.anchorMin = rect.anchorMax = Vec2(0.0f);
  rect.sizeDelta = size;
  return t;
}

// Builds the round JUMP button from a face that takes the tap, a ring that shows the time, and a
// caption added last so that it is drawn over the ring. The Button gets no handler here.
Ref<GameObject> jumpPrompt(World& world) {
  GameObject& t = uiTemplate(world, "JumpPrompt", Vec2(kPromptSize));
  auto& face = t.addComponent<Image>();
  face.sprite = "circle";
  face.color = {1.0f, 1.0f, 1.0f, 0.95f};
  t.addComponent<Button>();
  t.addComponent<touchButtonScript>();
  // Child positions count from the parent's top left corner with y pointing up, so the middle is
  // half the size to the right and half the size down, hence the minus.
  const Vec2 centre = Vec2(kPromptSize) * Vec2(0.5f, -0.5f);
  GameObject& holder = ui::element(t, {.name = "Image", .at = centre, .size = Vec2(kPromptSize)});
  GameObject& ring = ui::image(holder, {.name = "Fill",
                                        .at = centre,
                                        .size = Vec2(kPromptSize),
                                        .sprite = "circle",
                                        .colour = {1.0f, 0.45f, 0.15f, 0.85f}});
  // The ring is a full circle sprite uncovered by angle. At an amount of 0 nothing of it shows, so
  // a new prompt starts with an empty clock.
  auto* fill = ring.getComponent<Image>();
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 2;  // from the top, like a clock
  fill->setFillAmount(0.0f);
  ui::label(
      t,
      {.name = "Label", .text = "JUMP", .at = centre, .size = Vec2(kPromptSize), .fontSize = 40, .colour = ui::kDark});
  return t.ref();
}

// Over the whole screen, under the prompts: taps meant for the tap areas go nowhere.
Ref<GameObject> touchBlock(World& world) {
  GameObject& t = world.createTemplate("TouchBlock");
  t.setLayer(layers::UI);
  t.addComponent<RectTransform>().stretchToParent();
  auto& dim = t.addComponent<Image>();
  // Slightly dark rather than clear, so the player can see that the screen is blocked.
  dim.color = {0.0f, 0.0f, 0.0f, 0.18f};
  return t.ref();
}

// Makes a child object with a text label standing in the world. It returns the label so that a
// caller can adjust it further, as the signs do when they turn billboard off.
TextLabel3D& label3d(World& world, GameObject& parent, const char* name, const std::string& text, Vec3 at, float size,
                     Vec4 colour) {
  GameObject& o = world.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  auto& l = o.addComponent<TextLabel3D>();
  l.text = text;
  l.size = size;
  l.color = colour;
  return l;
}

// Has the same "energy" and "New Text" nesting as the run's talk bubble. The text starts empty and
// is for the copy to receive.
Ref<GameObject> praise(World& world) {
  GameObject& t = world.createTemplate("JumpInfo");
  GameObject& energy = world.createObject("energy", &t);
  label3d(world, energy, "New Text", "", Vec3(0.0f), 0.7f, {1.0f, 0.85f, 0.2f, 1.0f});
  return t.ref();
}

// Two states: the banner rests in Idle, and the "show" trigger plays a 0.6 s state that returns to
// Idle by itself.
std::shared_ptr<const AnimatorController> bannerController() {
  AnimatorController c("Banner");
  c.addTrigger("show");
  AnimatorLayer& base = c.addLayer("Base");
  base.addState({.name = "Idle"}).addState({.name = "show", .length = 0.6f, .loop = false});
  // No source state is named, so the trigger works from either state. Allowing a transition to
  // itself lets a second trigger during "show" start it again instead of being held back.
  base.addTransition({.to = "show", .conditions = {AnimatorCondition::trigger("show")}, .canTransitionToSelf = true});
  // An exit time of 1 is the whole length of "show", so the return begins after 0.6 s and needs no
  // condition.
  base.addTransition({.from = "show", .to = "Idle", .exitTime = 1.0f});
  return compileController(std::move(c));
}

// Gives back the panel already in the slot, untouched, in which case name and size have no effect.
// Otherwise it makes a hidden one and stores it in the slot, so a later call with the same slot
// finds it again.
GameObject& panelOr(GameObject& canvas, Ref<GameObject>& slot, const char* name, Vec2 size) {
  if (GameObject* existing = slot.get()) return *existing;
  GameObject& made = ui::panel(canvas, {.name = name, .at = {360.0f, -640.0f}, .size = size});
  made.setActive(false);
  slot = made.ref();
  return made;
}

void recordsTable(GameObject& panel, personalRecords& r) {
  ui::label(
      panel,
      {.name = "Title", .text = "PERSONAL RECORDS", .at = {320.0f, -60.0f}, .size = {600.0f, 60.0f}, .fontSize = 44});
  // A row pairs a caption with the field of personalRecords that will hold its value text. Adding
  // a record to the table takes one more entry in kRows.
  struct Row {
    const char* caption;
    Ref<GameObject> personalRecords::*text;
  };
  static constexpr Row kRows[] = {
      {"100 m", &personalRecords::Records100},       {"500 m", &personalRecords::Records500},
      {"1 km", &personalRecords::Records1000},       {"3 km", &personalRecords::Records3000},
      {"5 km", &personalRecords::Records5000},       {"10 km", &personalRecords::Records10000},
      {"21 km", &personalRecords::Records21000},     {"42 km", &personalRecords::Records42000},
      {"Longest run", &personalRecords::longestDur}, {"Farthest", &personalRecords::FartestDistance},
  };
  // Rows go down in steps of 64. The tenth sits at -140 - 9 * 64 = -716, which still fits the 900
  // high panel; there is room for two more.
  float y = -140.0f;
  for (const Row& row : kRows) {
    ui::label(panel, {.name = std::string("Caption ") + row.caption,
                      .text = row.caption,
                      .at = {170.0f, y},
                      .size = {260.0f, 54.0f},
                      .fontSize = 32,
                      .alignment = TextAnchor::MiddleLeft});
    // The dash stands until a record's text replaces it. The reference goes into the field that
    // the row names.
    r.*row.text = ui::label(panel, {.name = std::string("Value ") + row.caption,
                                    .text = "-",
                                    .at = {470.0f, y},
                                    .size = {260.0f, 54.0f},
                                    .fontSize = 32,
                                    .alignment = TextAnchor::MiddleRight})
                      .ref();
    y -= 64.0f;
  }
}

void startPointButtons(GameObject& panel, personalRecords& r) {
  const float mid = 697.05f * 0.5f;
  ui::label(panel, {.name = "StartPointTitle",
                    .text = "CHOOSE YOUR START",
                    .at = {mid, -300.0f},
                    .size = {620.0f, 60.0f},
                    .fontSize = 40});
  struct Slot {
    const char* name;
    Ref<GameObject> personalRecords::*button;
    const char* distance;  // the badge of the unlocked button, whose caption the records clear
  };
  static constexpr Slot kSlots[] = {
      {"Button1000", &personalRecords::Button1000, "1 km"},    {"Button3000", &personalRecords::Button3000, "3 km"},
      {"Button5000", &personalRecords::Button5000, "5 km"},    {"Button10000", &personalRecords::Button10000, "10 km"},
      {"Button21000", &personalRecords::Button21000, "21 km"}, {"Button42000", &personalRecords::Button42000, "42 km"},
  };
  const Vec2 size{300.0f, 110.0f};
  // The caption keeps clear of the lock at the right end, so "run 21km" never touches it.
  constexpr float kLockRoom = 78.0f;
  for (int i = 0; i < 6; ++i) {
    const Vec2 at{mid + (i % 2 == 0 ? -165.0f : 165.0f), -420.0f - 135.0f * static_cast<float>(i / 2)};
    GameObject& b = ui::button(panel, {.name = kSlots[i].name, .caption = "run", .at = at, .size = size});
    if (auto* caption = b.find("Text")->getComponent<RectTransform>()) {
      caption->anchoredPosition = {(size.x - kLockRoom) * 0.5f + 8.0f, -size.y * 0.5f};
      caption->sizeDelta = {size.x - kLockRoom - 8.0f, size.y};
    }
    // Drawn first, under the caption: the unlocked look, a green card with its distance and a
    // "go" mark where the lock was.
    GameObject& back = ui::image(b, {.name = "back",
                                     .at = size * Vec2(0.5f, -0.5f),
                                     .size = size - Vec2(12.0f),
                                     .sprite = "panel",
                                     .colour = {0.25f, 0.6f, 0.35f, 1.0f}});
    back.setSiblingIndex(0);
    const Vec2 inner = size - Vec2(12.0f);
    GameObject& badge = ui::element(back, {.name = "Badge", .at = inner * Vec2(0.5f, -0.5f), .size = inner});
    ui::label(badge, {.name = "Distance",
                      .text = kSlots[i].distance,
                      .at = {(inner.x - kLockRoom) * 0.5f + 8.0f, -inner.y * 0.5f},
                      .size = {inner.x - kLockRoom - 8.0f, inner.y - 16.0f},
                      .fontSize = 44});
    ui::image(badge, {.name = "Go",
                      .at = {inner.x - 30.0f, -inner.y * 0.5f},
                      .size = {40.0f, 40.0f},
                      .sprite = "play",
                      .colour = ui::kWhite});
    // The scenery's name, while the records still show it, reads alone.
    auto& swap = back.addComponent<ShowWhileEmpty>();
    swap.caption = Ref<Text>(b.find("Text")->getComponent<Text>());
    swap.shown = badge.ref();
    ui::image(b, {.name = "lock",
                  .at = {size.x - 36.0f, -size.y * 0.5f},
                  .size = {44.0f, 44.0f},
                  .sprite = "lock",
                  .colour = ui::kDark});
    r.*kSlots[i].button = b.ref();
  }
  // The 42 km start point is left as it stands here: locked until its record says otherwise.
  GameObject& last = *(r.Button42000.get());
  last.getComponent<Button>()->interactable = false;
  if (GameObject* back = last.find("back")) back->setActive(false);
  if (GameObject* caption = last.find("Text")) caption->getComponent<Text>()->text = "run 42km";
}

}  // namespace

// The values are matched to the fields of Prompts by position, so their order must stay that of
// the struct.
Prompts buildPrompts(World& world) { return {jumpPrompt(world), touchBlock(world), praise(world)}; }

Ref<GameObject> buildSignTemplate(World& world, const std::string& name, const std::string& title) {
  GameObject& t = world.createTemplate(name);
  Material board = Material::rgb(0.98f, 0.75f, 0.2f);
  board.unlit = true;
  // Tall enough for the title and the two lines below it (the record and its time).
  t.addComponent<MeshRenderer>("sign_board", board).meshScale = {2.2f, 2.4f, 1.0f};
  label3d(world, t, "Title", title, {0.0f, 0.45f, -0.1f}, 0.45f, {0.3f, 0.15f, 0.05f, 1.0f}).billboard = false;
  GameObject& energy = world.createObject("energy", &t);
  energy.transform().setLocalPosition({0.0f, -0.2f, -0.1f});
  return t.ref();
}

void buildRecordsInterface(World& world, GameObject& canvas, TouchControl& control, GameObject& generator) {
  personalRecords& r = *generator.getComponent<personalRecords>();
  recordsTable(panelOr(canvas, control.personalRecordPanel, "personalRecordPanel", {640.0f, 900.0f}), r);
  startPointButtons(panelOr(canvas, control.StartPointPanel, "StartPointPanel", {697.05f, 1308.7f}), r);

  // The next goal sits between the distance and the speed bar: clear of "CHOOSE YOUR START" on
  // the start panel and of the logo behind the pause menu, which both stand lower.
  GameObject& banner = ui::element(canvas, {.name = "QuestBanner", .at = {360.0f, -162.0f}, .size = {440.0f, 48.0f}});
  // Drawn with the rest of the run's readouts, under every panel and its backdrop: built after
  // them, its star stayed bright above the dimmed screen.
  if (GameObject* readouts = canvas.find("SpeedBar")) banner.setSiblingIndex(readouts->siblingIndex() + 1);
  r.QuestText =
      ui::label(banner, {.name = "QuestText", .at = {240.0f, -24.0f}, .size = {360.0f, 46.0f}, .fontSize = 30}).ref();
  GameObject& check = ui::image(banner, {.name = "check",
                                         .at = {26.0f, -24.0f},
                                         .size = {40.0f, 40.0f},
                                         .sprite = "star",
                                         .colour = {1.0f, 0.85f, 0.3f, 1.0f}});
  check.addComponent<Animator>(bannerController());
  r.check = check.ref();

  r.durationLabel =
      ui::label(
          canvas,
          {.name = "RunTimerCaption", .text = "TIME", .at = {360.0f, -520.0f}, .size = {300.0f, 44.0f}, .fontSize = 30})
          .ref();
  r.duration =
      ui::label(
          canvas,
          {.name = "RunTimer", .text = "00:00:00", .at = {360.0f, -570.0f}, .size = {400.0f, 60.0f}, .fontSize = 48})
          .ref();

  r.newrecord = buildSignTemplate(world, "NewRecordSign", "NEW RECORD!");
  GameObject& energy = *r.newrecord->find("energy");
  label3d(world, energy, "TextRecord", "", {0.0f, 0.0f, 0.0f}, 0.4f, {0.2f, 0.1f, 0.05f, 1.0f}).billboard = false;
  label3d(world, energy, "TextDur", "", {0.0f, -0.4f, 0.0f}, 0.32f, {0.2f, 0.1f, 0.05f, 1.0f}).billboard = false;
  r.sceneUnlock = buildSignTemplate(world, "SceneryUnlockedSign", "NEW SCENERY UNLOCKED");
  r.sceneUnlock->find("energy")->addComponent<Image>();
  r.sceneForestIcon = "forest";
  r.sceneDesertIcon = "desert";
  r.sceneDarkForestIcon = "darkForest";
  r.sceneSnowIcon = "snow";

  // The coin pop-up ("+25") and the value just collected.
  GameObject& popup = ui::element(canvas, {.name = "flyCoin", .at = {560.0f, -110.0f}, .size = {200.0f, 60.0f}});
  ui::label(popup, {.name = "Text",
                    .at = {100.0f, -30.0f},
                    .size = {200.0f, 60.0f},
                    .fontSize = 40,
                    .colour = {1.0f, 0.85f, 0.2f, 1.0f}});
  popup.addComponent<CoinPopup>();
}

}  // namespace tb::scenes::world
