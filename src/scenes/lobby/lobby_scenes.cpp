/*
 * Builds the lobby's waiting room and the debug controller for the main menu. Both scene builders
 * run the same helper and differ only in the heading. The helper makes a bear template and a title
 * label, then hands references to them to a WaitingRoom component, which the LEAVE button calls.
 * The debug hook stands apart: it compares a setting with the controllers' type names and adds the
 * one that matches.
 */
#include "scenes/lobby/lobby_scenes.h"

#include "battle/lobby/bot_system_controller.h"
#include "battle/lobby/game_lobby.h"
#include "battle/lobby/waiting_room.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "platform/services/linked_service.h"
#include "scenes/art/art.h"
#include "scenes/common/scene_frame.h"
#include "scenes/common/ui_kit.h"
#include "scenes/scene_catalog.h"

namespace tb::scenes {

namespace {

// The waiting room's look: a camera a few metres back from a row of bears.
constexpr Vec3 kCameraAt{0.0f, 3.2f, -8.5f};
constexpr Vec3 kCameraLooksAt{0.0f, 1.4f, 0.0f};
constexpr float kFieldOfView = 55.0f;
constexpr Vec4 kSky{0.62f, 0.80f, 0.95f, 1.0f};
constexpr float kNameHeight = 2.6f;  // the nickname over a standing bear

void buildWaitingRoom(World& world, const char* heading) {
  sceneCamera(world, kCameraAt, kCameraLooksAt, kFieldOfView, kSky);
  GameObject& glade = world.createObject("Glade");
  for (const float x : {-6.0f, 6.0f}) {
    GameObject& spot = world.createObject("Tree", &glade);
    spot.transform().setPosition({x, 0.0f, 4.0f});
    art::buildTree(world, spot);
  }

  GameObject& bear = world.createTemplate("WaitingBear");
  const art::BearModel model = art::buildBearModel(world, bear);
  bear.transform().setPosition({0.0f, art::kBearOriginHeight, 0.0f});
  // A model that brings its own name label has it moved; otherwise one is made, so the template
  // carries a label at the same height either way. kNameHeight counts from the ground while local
  // positions count from the bear's origin, hence the subtraction.
  if (TextLabel3D* label = model.nameLabel.get()) {
    label->transform().setLocalPosition({0.0f, kNameHeight - art::kBearOriginHeight, 0.0f});
  } else {
    GameObject& name = world.createObject("PlayerName", &bear);
    name.transform().setLocalPosition({0.0f, kNameHeight - art::kBearOriginHeight, 0.0f});
    name.addComponent<TextLabel3D>().size = 0.5f;
  }

  GameObject& canvas = sceneCanvas(world);
  // With no anchor given, positions run from the canvas's top left corner, y negative downwards: x
  // 360 is the middle of the 720-wide reference.
  ui::label(canvas,
            {.name = "Heading", .text = heading, .at = {360.0f, -110.0f}, .size = {640.0f, 90.0f}, .fontSize = 60});
  GameObject& title =
      ui::label(canvas, {.name = "RoomTitle", .at = {360.0f, -230.0f}, .size = {640.0f, 120.0f}, .fontSize = 40});
  GameObject& room = world.createObject("WaitingRoom");
  room.transform().setPosition({0.0f, art::kBearOriginHeight, 0.0f});
  // The camera stands at z -8.5, on the negative side of the room, so a half turn about the
  // vertical axis is needed.
  room.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // the bears face the camera
  auto& waiting = room.addComponent<WaitingRoom>();
  waiting.bearTemplate = bear.ref();
  waiting.title = title.ref();
  waiting.menuScene = kMainMenuScene;
  ui::button(canvas, {.name = "LeaveButton",
                      .caption = "LEAVE",
                      .at = {360.0f, -1150.0f},
                      .size = {300.0f, 100.0f},
                      .onClick = [w = Ref<WaitingRoom>(&waiting)] {
                        // The button holds a Ref, not a pointer, so a click after the component is
                        // gone finds null and does nothing.
                        if (WaitingRoom* r = w.get()) r->Leave();
                      }});
}

}  // namespace

void buildLevelScene(World& world) { buildWaitingRoom(world, "WAITING ROOM"); }

void buildGameLevelScene(World& world) { buildWaitingRoom(world, "WAITING FOR THE RACE"); }

void addDebugLobbyController(World& world) {
  const LobbyControllerSetting* setting = world.service<LobbyControllerSetting>();
  // Without the service, or with an empty name, the menu gets no LobbyController object at all.
  if (!setting || setting->controller.empty()) return;
  GameObject& holder = world.createObject("LobbyController");
  if (setting->controller == GameLobby::kTypeName) {
    holder.addComponent<GameLobby>();
  } else if (setting->controller == botSystemController::kTypeName) {
    holder.addComponent<botSystemController>();
  } else {
    logWarning("settings: debug.lobby_controller is GameLobby or botSystemController, not '" + setting->controller +
               "'");
    // The holder was created before the name was checked, so an unknown name must remove it again
    // or an empty LobbyController would stay in the menu.
    world.destroy(holder);
  }
}

}  // namespace tb::scenes
