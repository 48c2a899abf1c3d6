/*
 * Builds the online battle's user interface and props in code and ties them to a RoomController,
 * which receives refs to the panels, labels and templates it will work with. Three entry points
 * run in order: buildBattleLobby adds the controller and creates the objects, wireBattleLobby
 * finds that controller again to hand it the map generator and raise its panels, and bindBattleHud
 * connects buttons of panels that TouchControl already holds. Buttons reach the controller through
 * pointers to its argument-free methods. Many objects are looked up by name, so the name strings
 * are part of the contract.
 */
#include "scenes/run/battle_lobby_ui.h"

#include "battle/protocol/battle_protocol.h"
#include "battle/room/room_controller.h"
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "scenes/common/burst_effect.h"
#include "scenes/common/switch_knob.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/battle_tuning.h"
#include "world/map_generator.h"
#include "world/surprise_particle.h"

namespace tb::scenes::run {

namespace {

using Op = void (RoomController::*)();

// Tolerates an object without a Button: nothing is bound and nothing is reported. The op has to be
// a void RoomController method without arguments, as the Op type demands.
void onClick(GameObject& button, RoomController& room, Op op) {
  if (Button* b = button.getComponent<Button>()) b->onClick.addListener(boundTo(room, op));
}

// The listener is added after the button is made instead of being passed as its onClick setting.
// The returned object matters just to callers that keep a ref in a RoomController field; the
// others drop it.
GameObject& actionButton(GameObject& parent, RoomController& room, const char* name, const char* caption, Vec2 at,
                         Vec2 size, Op op, Colour colour = ui::kButton) {
  GameObject& b = ui::button(parent, {.name = name, .caption = caption, .at = at, .size = size, .colour = colour});
  onClick(b, room, op);
  return b;
}

// For panels that close without telling the RoomController: the click hides the panel and does
// nothing else. Unlike onClick above, it dereferences the Button unchecked, so pass it an object
// made by ui::button.
void closeOnClick(GameObject& button, GameObject& panel) {
  // The lambda keeps a Ref to the panel, not the C++ reference, because it runs long after this
  // call has returned.
  button.getComponent<Button>()->onClick.addListener([p = panel.ref()] { widgets::show(p, false); });
}

// The height is fixed at 70 whatever the font size; the position is the label's centre, so a
// heading across a card needs half the card's width as x.
GameObject& title(GameObject& parent, const char* name, const std::string& text, Vec2 at, float width, int size = 44) {
  return ui::label(parent, {.name = name, .text = text, .at = at, .size = {width, 70.0f}, .fontSize = size});
}

// A list that scrolls: "<name>/Viewport/Content", rows laid out top down.
GameObject& scrollList(GameObject& parent, const char* name, Vec2 at, Vec2 size, float spacing,
                       Vec4 background = {0.0f, 0.0f, 0.0f, 0.25f}) {
  GameObject& view = ui::image(parent, {.name = name, .at = at, .size = size, .colour = background});
  GameObject& viewport = ui::stretched(view, {.name = "Viewport"});
  // Clips the rows to the viewport; without it, rows scrolled past the edge would be drawn over
  // the rest of the panel.
  viewport.addComponent<RectMask>();
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = view.world().createObject("Content", &viewport);
  auto& t = content.addComponent<RectTransform>();
  // Both anchors lie on the viewport's top edge and span its width, and the pivot is the content's
  // own top centre. Together they pin the first row to the top, so extra rows lengthen the content
  // downwards instead of in both directions from its middle.
  t.anchorMin = {0.0f, 1.0f};
  t.anchorMax = {1.0f, 1.0f};
  t.pivot = {0.5f, 1.0f};
  auto& layout = content.addComponent<VerticalLayoutGroup>();
  layout.spacing = spacing;
  // The content's height follows its rows, which is what gives the ScrollRect a distance to scroll
  // once they are taller than the viewport.
  layout.fitHeightToContent = true;
  scroll.content = Ref<RectTransform>(&t);
  scroll.viewport = Ref<RectTransform>(viewport.getComponent<RectTransform>());
  // Returns the content, not the outer view: rows must be parented here to be laid out and
  // clipped.
  return content;
}

// A slider in whole steps with its value label beside it; returns the slider's object.
GameObject& slider(GameObject& parent, RoomController& room, const char* name, const char* caption, float y,
                   SliderRange range, Op changed, Ref<GameObject>& valueLabel, const char* labelName) {
  ui::label(parent, {.name = std::string(name) + "Caption",
                     .text = caption,
                     .at = {130.0f, y},
                     .size = {220.0f, 60.0f},
                     .fontSize = 30});
  // The track is the object that carries the Slider, so it is the one that has to catch taps. It
  // spans x 240 to 540 (centre 390, width 300), starting where the caption ends (130 + 110 = 240).
  GameObject& track = ui::image(parent, {.name = name,
                                         .at = {390.0f, y},
                                         .size = {300.0f, 24.0f},
                                         .sprite = "bar",
                                         .colour = {0.3f, 0.32f, 0.4f, 1.0f},
                                         .catchesTaps = true});
  // Centred at 150 with a width of 300, the fill starts out covering the whole track, while the
  // handle starts at the left end. The Slider gets both rects below and is what places them from
  // then on.
  GameObject& fill = ui::image(
      track, {.name = "Fill", .at = {150.0f, -12.0f}, .size = {300.0f, 24.0f}, .sprite = "bar", .colour = ui::kButton});
  GameObject& handle = ui::image(
      track,
      {.name = "Handle", .at = {0.0f, -12.0f}, .size = {44.0f, 44.0f}, .sprite = "circle", .colour = ui::kWhite});
  auto& s = track.addComponent<Slider>();
  s.minValue = range.min;
  s.maxValue = range.max;
  s.wholeNumbers = true;
  s.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
  s.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
  // Added after the range is set, so setting the range here cannot call into the room. That
  // matters because the caller stores the slider's ref just after this function returns, and the
  // handler would run before the room had it. The float is dropped, as an Op takes no argument.
  s.onValueChanged.addListener(boundTo(room, [changed](RoomController& r, float) { (r.*changed)(); }));
  // Written through the reference parameter straight into the caller's RoomController field, so
  // one call fills two fields: this label here and the slider by the return value.
  valueLabel =
      ui::label(parent, {.name = labelName, .text = "", .at = {620.0f, y}, .size = {140.0f, 60.0f}, .fontSize = 30})
          .ref();
  return track;
}

// The row that RoomListItem refers to. Its labels have no text yet and its JOIN button no
// listener; both are left to the code that fills a copy, which has to find them by these names.
GameObject& roomRowTemplate(World& world) {
  GameObject& t = world.createTemplate("RoomListItem");
  auto& rect = t.addComponent<RectTransform>();
  // Just the height is set here. The children sit at fixed x positions, so they do not follow if
  // the list's width of 680 in lobbyPanel is changed.
  rect.sizeDelta = {0.0f, kRoomRowHeight};
  t.addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.12f};
  const auto text = [&](const char* name, Vec2 at, float width, int size, TextAnchor align) {
    ui::label(t, {.name = name, .at = at, .size = {width, 50.0f}, .fontSize = size, .alignment = align});
  };
  text("Text", {190.0f, -32.0f}, 340.0f, 32, TextAnchor::MiddleLeft);
  // The second line of text is centred 86 below the row's top and is 50 high, so it covers 61 to
  // 111. A kRoomRowHeight under 111 would let it hang out of the row.
  text("infoText", {190.0f, -86.0f}, 340.0f, 24, TextAnchor::MiddleLeft);
  text("usertext", {420.0f, -32.0f}, 120.0f, 28, TextAnchor::MiddleCenter);
  text("bettext", {420.0f, -86.0f}, 120.0f, 28, TextAnchor::MiddleCenter);
  text("distancetext", {520.0f, -60.0f}, 110.0f, 26, TextAnchor::MiddleCenter);
  ui::button(t, {.name = "Button", .caption = "JOIN", .at = {620.0f, -60.0f}, .size = {140.0f, 80.0f}, .fontSize = 30});
  return t;
}

// Shared by the list's row template and the player's own separate row, so both have the same child
// names and the same code can fill either. Everything is centred vertically at half of
// kPlayerRowHeight and follows a change of that height, but the x positions are fixed.
void playerRow(GameObject& row) {
  const auto text = [&](const char* name, Vec2 at, float width, TextAnchor align) {
    ui::label(row, {.name = name, .at = at, .size = {width, kPlayerRowHeight}, .fontSize = 26, .alignment = align});
  };
  // Laid out across kPlayerListSize's width.
  text("TextNum", {24.0f, -kPlayerRowHeight * 0.5f}, 44.0f, TextAnchor::MiddleCenter);
  text("TextName", {130.0f, -kPlayerRowHeight * 0.5f}, 160.0f, TextAnchor::MiddleLeft);
  text("TextDist", {240.0f, -kPlayerRowHeight * 0.5f}, 60.0f, TextAnchor::MiddleCenter);
  text("ready", {312.0f, -kPlayerRowHeight * 0.5f}, 90.0f, TextAnchor::MiddleCenter);
  ui::image(row, {.name = "server",
                  .at = {374.0f, -kPlayerRowHeight * 0.5f},
                  .size = {30.0f, 30.0f},
                  .sprite = "star",
                  .colour = ui::kButton});
  // The last item of the row, reaching x = 414 + 24 = 438; a row narrower than that would have
  // this button stick out on the right.
  ui::button(row, {.name = "kick",
                   .caption = "KICK",
                   .at = {414.0f, -kPlayerRowHeight * 0.5f},
                   .size = {48.0f, 44.0f},
                   .colour = {0.9f, 0.35f, 0.3f, 1.0f},
                   .fontSize = 20});
}

// Wraps playerRow's contents in a template with its own backing. The player's own row in
// roomPanels does not use it, as it has a differently coloured plate and a fixed place.
GameObject& playerRowTemplate(World& world) {
  GameObject& t = world.createTemplate("PlayerRowTemplate");
  auto& rect = t.addComponent<RectTransform>();
  rect.sizeDelta = {0.0f, kPlayerRowHeight};
  // The list stays on the screen through the race: a row's backing lets taps through to the
  // run's tap areas (only its kick button takes them).
  auto& backing = t.addComponent<Image>();
  backing.color = {0.0f, 0.0f, 0.0f, 0.3f};
  // Applies to the plate alone; the kick button has its own image and still takes taps.
  backing.raycastTarget = false;
  playerRow(t);
  return t;
}

// The template behind DetailPanel: a full-screen shade with a centred card. Title, description and
// price are created without text, and neither CLOSE nor X gets a listener here, so a copy does
// nothing when tapped until the code that shows it binds them by name.
GameObject& noCoinTemplate(World& world) {
  GameObject& t = world.createTemplate("NoCoinPanel");
  auto& rect = t.addComponent<RectTransform>();
  rect.anchorMin = Vec2(0.0f);
  rect.anchorMax = Vec2(1.0f);
  t.addComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
  GameObject& panel =
      ui::panel(t, {.name = "Panel", .at = {0.0f, 0.0f}, .size = {560.0f, 520.0f}, .anchor = {0.5f, 0.5f}});
  ui::label(panel, {.name = "UiTitle", .at = {280.0f, -70.0f}, .size = {500.0f, 70.0f}, .fontSize = 44});
  ui::label(panel, {.name = "UiDescription", .at = {280.0f, -200.0f}, .size = {480.0f, 140.0f}, .fontSize = 32});
  ui::image(panel, {.name = "backIcon", .at = {280.0f, -300.0f}, .size = {90.0f, 90.0f}, .sprite = "circle"});
  ui::image(panel, {.name = "backPrice", .at = {280.0f, -370.0f}, .size = {200.0f, 50.0f}, .sprite = "pill"});
  ui::image(panel, {.name = "CoinIcon", .at = {200.0f, -370.0f}, .size = {44.0f, 44.0f}, .sprite = "coin"});
  ui::label(panel, {.name = "UiPrice", .at = {300.0f, -370.0f}, .size = {160.0f, 50.0f}, .fontSize = 30});
  ui::button(panel, {.name = "buyIcon", .caption = "CLOSE", .at = {280.0f, -450.0f}, .size = {260.0f, 80.0f}});
  ui::button(panel,
             {.name = "ButtonClose", .caption = "X", .at = {520.0f, -40.0f}, .size = {60.0f, 60.0f}, .fontSize = 30});
  return t;
}

// The finish line: one celebration where the line is, and three fountains of sparks after it.
GameObject& finishParty(World& world, const TouchControl& control) {
  GameObject& t = world.createTemplate("FinishParty");
  auto& sound = t.addComponent<AudioSource>();
  // Creating a copy must stay silent; the source is handed to surpriseParticle along with the
  // sounds.
  sound.playOnAwake = false;
  auto& party = t.addComponent<surpriseParticle>();
  party.source = Ref<AudioSource>(&sound);
  // Read from the control at this moment, so WinSound has to be filled before the lobby is built.
  party.audios = control.WinSound;
  const Vec4 colours[2] = {{1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.4f, 0.5f, 1.0f}};
  for (int i = 0; i < 2; ++i) {
    GameObject& burst = world.createObject(i == 0 ? "P1" : "P2", &t);
    // The two bursts stand 3 units left and right of the party's origin and 4 above it, so the
    // origin belongs in the middle of the track.
    burst.transform().setLocalPosition({i == 0 ? -3.0f : 3.0f, 4.0f, 0.0f});
    // Keeps the bursts from going off as soon as a copy appears; they have to be played
    // explicitly.
    setUpBurst(burst.addComponent<ParticleSystem>(), {60, 1.5f, 7.0f, 0.25f, colours[i], 0.4f}).playOnAwake = false;
  }
  return t;
}

// A steady stream, not a single burst. At 12 particles per second that live 1 second, about 12 are
// in the air per fountain, some 24 for the pair, so raising the rate or the lifetime raises the
// particle count in proportion.
GameObject& finishSparks(World& world) {
  GameObject& t = world.createTemplate("FinishSparks");
  for (int side = 0; side < 2; ++side) {
    GameObject& fountain = world.createObject(side == 0 ? "Left" : "Right", &t);
    fountain.transform().setLocalPosition({side == 0 ? -4.0f : 4.0f, 0.0f, 0.0f});
    auto& p = fountain.addComponent<ParticleSystem>();
    p.rateOverTime = 12.0f;
    p.startLifetime = 1.0f;
    p.startSpeed = 5.0f;
    p.startSize = 0.18f;
    p.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
    p.gravityModifier = 0.5f;
  }
  return t;
}

Ref<GameObject> spawnPuff(World& world) {
  return burstTemplate(world, "SpawnEffect", {40, 1.2f, 3.0f, 0.3f, {0.9f, 0.95f, 1.0f, 0.9f}, 0.0f});
}

// A grave marker where a player last fell, with the player's name on its sign.
GameObject& tombstoneTemplate(World& world) {
  GameObject& t = world.createTemplate("Kuburan");
  GameObject& stone = world.createObject("Tombstone", &t);
  auto& mesh = stone.addComponent<MeshRenderer>();
  mesh.mesh = "rock";
  mesh.material.color = {0.55f, 0.55f, 0.6f, 1.0f};
  // The children inherit this scale. The sign's local height of 1.6 is multiplied by the y scale
  // of 1.0 and stays 1.6 units; making the stone taller would also lift the sign and stretch its
  // text.
  stone.transform().setLocalScale({0.6f, 1.0f, 0.3f});
  GameObject& sign = world.createObject("woodenSign", &stone);
  sign.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
  GameObject& text = world.createObject("UserText", &sign);
  auto& label = text.addComponent<TextLabel3D>();
  label.size = 0.35f;
  label.background = {0.55f, 0.38f, 0.2f, 0.95f};
  return t;
}

// Creates one empty marker per lane, all at kSpawnZ. The names come from battle::laneMarkerName,
// so code that looks a lane up by name must use the same function.
void laneMarkers(World& world) {
  GameObject& lanes = world.createObject("BattleLanes");
  for (int lane = 0; lane < kLaneCount; ++lane)
    world.createObject(battle::laneMarkerName(lane), &lanes).transform().setPosition({laneX(lane), 0.0f, kSpawnZ});
}

// Common frame of the pop-ups: a half-dark shade over the whole canvas with a centred card named
// "Card", which the callers look up and dereference unchecked. It is returned visible, so each
// caller hides it when its contents are in place. The title leaves 20 units free on both sides: a
// 680-wide card gets a title 640 wide, centred at x 340.
GameObject& dialog(GameObject& canvas, const char* name, const char* heading, Vec2 size) {
  GameObject& shade = ui::stretched(canvas, {.name = name});
  shade.addComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};
  GameObject& card = ui::panel(shade, {.name = "Card", .at = {0.0f, 0.0f}, .size = size, .anchor = {0.5f, 0.5f}});
  title(card, "Title", heading, {size.x * 0.5f, -50.0f}, size.x - 40.0f);
  return shade;
}

// The full-screen lobby with the room list. Its contents are placed for a screen 720 wide, with x
// 360 as the middle. Everything is made while the panel is visible and the root is hidden last, so
// showing LobbyRoot is enough to bring up the parts not hidden on their own.
void lobbyPanel(World& world, GameObject& canvas, RoomController& room) {
  GameObject& lobby = ui::stretched(canvas, {.name = "LobbyRoot"});
  lobby.addComponent<Image>().color = {0.1f, 0.12f, 0.2f, 0.96f};
  room.LobbyRoot = lobby.ref();
  title(lobby, "Heading", "BATTLE ROOMS", {360.0f, -90.0f}, 600.0f, 54);
  room.NameText =
      ui::label(lobby, {.name = "NameText", .at = {360.0f, -160.0f}, .size = {600.0f, 50.0f}, .fontSize = 32}).ref();
  room.LobbyStatusText =
      ui::label(lobby, {.name = "LobbyStatusText", .at = {360.0f, -210.0f}, .size = {660.0f, 44.0f}, .fontSize = 24})
          .ref();
  // The list runs from 250 to 1030 below the top (centre 640, height 780). The status label above
  // ends at 232 and the buttons below begin at 1040, so there is little room to enlarge it without
  // moving them.
  GameObject& holder = ui::element(lobby, {.name = "panelListitem", .at = {360.0f, -640.0f}, .size = {680.0f, 780.0f}});
  room.panelListitem = holder.ref();
  // Despite the field's name this is the list's Content object, the parent for room rows, because
  // that is what scrollList returns.
  room.LobbyScrollView = scrollList(holder, "RoomList", {340.0f, -390.0f}, {680.0f, 780.0f}, 8.0f).ref();
  // Centred on the list and created after it, so it appears on top of the rows. It is left visible
  // here, ready for the first time the lobby opens.
  room.labelPleaseWait =
      ui::label(lobby,
                {.name = "labelPleaseWait", .text = "Please wait...", .at = {360.0f, -640.0f}, .size = {600.0f, 60.0f}})
          .ref();
  room.CreateRoomMenuButton = actionButton(lobby, room, "CreateRoomMenuButton", "CREATE", {190.0f, -1090.0f},
                                           {300.0f, 100.0f}, &RoomController::CreateRoomMenu)
                                  .ref();
  actionButton(lobby, room, "JoinCodeButton", "JOIN BY CODE", {530.0f, -1090.0f}, {300.0f, 100.0f},
               &RoomController::CreateJoinRoomMenu);
  actionButton(lobby, room, "RefreshButton", "REFRESH", {190.0f, -1200.0f}, {300.0f, 90.0f},
               &RoomController::RefreshLoby, {0.5f, 0.7f, 0.95f, 1.0f});
  actionButton(lobby, room, "BackButton", "BACK", {530.0f, -1200.0f}, {300.0f, 90.0f},
               &RoomController::DisconnectPlayer, {0.85f, 0.45f, 0.4f, 1.0f});
  // The field names do not tell what these two buttons do here: ONLINE refreshes the room list
  // exactly like REFRESH, and the one kept as singleplayerButton opens the how-to-play help.
  room.multiplayerButton = actionButton(lobby, room, "multiplayerButton", "ONLINE", {600.0f, -90.0f}, {200.0f, 70.0f},
                                        &RoomController::RefreshLoby)
                               .ref();
  room.singleplayerButton = actionButton(lobby, room, "singleplayerButton", "HELP", {100.0f, -90.0f}, {160.0f, 70.0f},
                                         &RoomController::ShowHowtoPlay)
                                .ref();
  room.iconNocon = ui::hidden(ui::image(lobby, {.name = "iconNocon",
                                                .at = {360.0f, -520.0f},
                                                .size = {120.0f, 120.0f},
                                                .sprite = "ring",
                                                .colour = {0.9f, 0.3f, 0.3f, 1.0f}}));
  room.textButtonLogin = ui::hidden(ui::label(
      lobby,
      {.name = "textButtonLogin", .text = "LOGIN", .at = {360.0f, -1260.0f}, .size = {200.0f, 30.0f}, .fontSize = 20}));
  room.RoomListItem = roomRowTemplate(world).ref();
  ui::hidden(lobby);
}

// The form for a new room. Four sliders and a private switch are stored in the room's fields, and
// CREATE takes no arguments, so the controller has to get the chosen settings from those fields.
void createPanel(GameObject& canvas, RoomController& room) {
  GameObject& panel = dialog(canvas, "CreateRoomMenuPanle", "", {680.0f, 760.0f});
  GameObject& card = *panel.find("Card");
  room.CreateRoomMenuPanle = panel.ref();
  // The dialog is given an empty heading because its title label doubles as the room's name,
  // reached through CrtRoomName.
  room.CrtRoomName = card.find("Title")->ref();
  // The rows are 100 units apart, from 170 down to 470, with the private switch following at 570.
  // Each slider has its own handler, so a change calls the method for that setting alone.
  room.roomCreatePageDistancSlider =
      slider(card, room, "SliderDistance", "Distance", -170.0f, kDistanceSlider, &RoomController::ValueChangeCheck,
             room.roomCreatePageDistance, "textDistance")
          .ref();
  room.roomCreatePageUserSlider = slider(card, room, "SliderUser", "Seats", -270.0f, kUserSlider,
                                         &RoomController::ValueChangeCheckUser, room.roomCreatePageMaxuser, "textUser")
                                      .ref();
  room.roomCreatePageBetSlider = slider(card, room, "SliderBet", "Bet", -370.0f, kBetSlider,
                                        &RoomController::ValueChangeCheckBet, room.roomCreatePageMaxBet, "textBet")
                                     .ref();
  room.roomCreatePageBotSlider = slider(card, room, "SliderBot", "Bots", -470.0f, kBotSlider,
                                        &RoomController::ValueChangeCheckBot, room.roomCreatePageMaxBot, "textBot")
                                     .ref();
  ui::label(
      card,
      {.name = "PrivateCaption", .text = "Private", .at = {130.0f, -570.0f}, .size = {220.0f, 60.0f}, .fontSize = 30});
  GameObject& sw = ui::image(card, {.name = "PrivateRoom",
                                    .at = {390.0f, -570.0f},
                                    .size = {120.0f, 60.0f},
                                    .sprite = "pill",
                                    .colour = {0.75f, 0.75f, 0.78f, 1.0f},
                                    .catchesTaps = true});
  GameObject& on = ui::image(sw, {.name = "On",
                                  .at = {60.0f, -30.0f},
                                  .size = {120.0f, 60.0f},
                                  .sprite = "pill",
                                  .colour = {0.36f, 0.78f, 0.36f, 1.0f}});
  // Over the green pill, at the right end while on and the left end while off.
  ui::image(sw, {.name = "Knob", .at = {90.0f, -30.0f}, .size = {50.0f, 50.0f}, .sprite = "circle"})
      .addComponent<SwitchKnob>();
  auto& toggle = sw.addComponent<Toggle>();
  // The green pill is the toggle's graphic, shown while the switch is on; the grey pill beneath it
  // is what remains visible while it is off.
  toggle.graphic = Ref<Component>(on.getComponent<Image>());
  // Sets the starting state without raising a change event: a new room is public unless the player
  // flips the switch.
  toggle.setIsOnWithoutNotify(false);
  room.PrivateRoom = sw.ref();
  actionButton(card, room, "CreateButton", "CREATE", {340.0f, -680.0f}, {300.0f, 90.0f}, &RoomController::CreateRoom);
  GameObject& close = ui::button(
      card, {.name = "Close", .caption = "X", .at = {640.0f, -40.0f}, .size = {60.0f, 60.0f}, .fontSize = 30});
  closeOnClick(close, panel);
  ui::hidden(panel);
}

// Asks for a private room's code. CodeRoom refers to the input field's object, not to its text
// label, so the typed code is to be read from the InputField.
void joinPanel(GameObject& canvas, RoomController& room) {
  GameObject& panel = dialog(canvas, "CreateJoinRoomMenuPanle", "JOIN BY CODE", {620.0f, 420.0f});
  GameObject& card = *panel.find("Card");
  GameObject& field = ui::image(card, {.name = "CodeRoom",
                                       .at = {310.0f, -170.0f},
                                       .size = {420.0f, 90.0f},
                                       .sprite = "rect",
                                       .colour = {0.85f, 0.87f, 0.92f, 1.0f},
                                       .catchesTaps = true});
  auto& input = field.addComponent<InputField>();
  // The limit comes from the battle protocol, so the field cannot hold more characters than a code
  // has. The hint "6 digits" below is plain text and must be changed by hand if kPrivateCodeLength
  // changes.
  input.characterLimit = battle::kPrivateCodeLength;
  input.contentType = InputField::ContentType::IntegerNumber;
  GameObject& shown = ui::label(
      field, {.name = "Text", .at = {210.0f, -45.0f}, .size = {380.0f, 80.0f}, .fontSize = 44, .colour = ui::kDark});
  input.textComponent = Ref<Text>(shown.getComponent<Text>());
  GameObject& hint = ui::label(field, {.name = "Placeholder",
                                       .text = "6 digits",
                                       .at = {210.0f, -45.0f},
                                       .size = {380.0f, 80.0f},
                                       .fontSize = 34,
                                       .colour = {0.45f, 0.45f, 0.5f, 1.0f}});
  input.placeholder = Ref<Component>(hint.getComponent<Text>());
  room.CodeRoom = field.ref();
  actionButton(card, room, "JoinButton", "JOIN", {310.0f, -320.0f}, {260.0f, 90.0f}, &RoomController::JoinRoomPrivate);
  GameObject& close = ui::button(
      card, {.name = "Close", .caption = "X", .at = {580.0f, -40.0f}, .size = {60.0f, 60.0f}, .fontSize = 30});
  closeOnClick(close, panel);
  room.CreateJoinRoomMenuPanle = ui::hidden(panel);
}

// The room's code (private rooms) with its share button, the player list and the banner.
void roomPanels(World& world, GameObject& canvas, RoomController& room, TouchControl& control) {
  GameObject& code = ui::panel(canvas, {.name = "RoomCode", .at = {360.0f, -250.0f}, .size = {420.0f, 70.0f}});
  room.PrivateRoomName =
      ui::label(code, {.name = "PrivateRoomName", .at = {150.0f, -35.0f}, .size = {280.0f, 60.0f}, .fontSize = 34})
          .ref();
  actionButton(code, room, "ShareCodeButton", "SHARE", {350.0f, -35.0f}, {120.0f, 56.0f}, &RoomController::shareCode);
  // Hides the panel around the code, while the room's field refers to the label inside it.
  // Activating the label alone would therefore show nothing; its parent has to be shown.
  ui::hidden(code);

  // A holder over the whole screen: the run controller places it by anchored position and size
  // (0 and 0: the screen) and scales it about the screen's centre (see kPlayerListAt).
  GameObject& list = ui::stretched(canvas, {.name = "panelInMultiGame"});
  // No backdrop of its own: the list also shows through single runs (the online ranks), where
  // an empty dark box would sit over the track; each row carries its own plate.
  GameObject& rows = scrollList(list, "PlayerList", kPlayerListAt, kPlayerListSize, 4.0f, Vec4(0.0f));
  (void)rows;
  // The player's own row for a place outside the visible top of the list. It is a child of the
  // holder and not of the scrolling content, so the layout group does not move it and it stays
  // put, centred 180 below the list's centre, while the list scrolls.
  GameObject& own = ui::image(list, {.name = "notTopFive",
                                     .at = kPlayerListAt + Vec2(0.0f, -180.0f),
                                     .size = {kPlayerListSize.x, kPlayerRowHeight},
                                     .colour = {0.2f, 0.35f, 0.6f, 0.8f}});
  own.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  playerRow(own);
  // The own row reuses playerRow's contents, but kicking oneself makes no sense and the star is
  // not wanted here, so both are switched off once.
  widgets::show(own.find("kick"), false);
  widgets::show(own.find("server"), false);
  room.notTopFive = ui::hidden(own);
  // The field takes the outer holder, so one switch shows or hides the list and the own row
  // together. The player rows belong further down, under "PlayerList/Viewport/Content".
  room.panelInMultiGame = ui::hidden(list);
  room.PlayerRowTemplate = playerRowTemplate(world).ref();
  // A list that the control already has is kept; the room's list just fills an empty field. Both
  // then refer to the same object, so hiding it through one hides it for the other.
  if (!control.PlayerList) control.PlayerList = room.panelInMultiGame;

  room.PlayerLeftText = ui::hidden(ui::label(canvas, {.name = "PlayerLeftText",
                                                      .at = {360.0f, -330.0f},
                                                      .size = {680.0f, 60.0f},
                                                      .fontSize = 34,
                                                      .colour = {1.0f, 0.92f, 0.4f, 1.0f}}));
  room.accountStatus =
      ui::label(canvas,
                {.name = "accountStatus", .text = "", .at = {200.0f, -345.0f}, .size = {360.0f, 40.0f}, .fontSize = 26})
          .ref();
}

// Builds the notices and the help, all hidden, and settles the fields that borrow objects from the
// run screen. It reads AntiSlipImage and StartPointPanel from the control, so those must be set
// beforehand.
void problemPanels(World& world, GameObject& canvas, RoomController& room, TouchControl& control) {
  GameObject& loading = dialog(canvas, "PanelLoading", "Loading...", {420.0f, 200.0f});
  room.PanelLoading = ui::hidden(loading);

  GameObject& problem = dialog(canvas, "conProblem", "Connection problem", {600.0f, 360.0f});
  ui::label(*problem.find("Card"), {.name = "Text",
                                    .text = "The connection to the battle was lost.",
                                    .at = {300.0f, -150.0f},
                                    .size = {540.0f, 100.0f},
                                    .fontSize = 30});
  actionButton(*problem.find("Card"), room, "BackButton", "BACK", {300.0f, -280.0f}, {260.0f, 90.0f},
               &RoomController::DisconnectPlayer);
  room.conProblem = ui::hidden(problem);

  GameObject& away = dialog(canvas, "panelInGameNotConnect", "Not in a room", {600.0f, 360.0f});
  actionButton(*away.find("Card"), room, "LobbyButton", "LOBBY", {300.0f, -250.0f}, {260.0f, 90.0f},
               &RoomController::ShowLobby);
  room.panelInGameNotConnect = ui::hidden(away);

  GameObject& changed = dialog(canvas, "roomSettingChanged", "Room settings changed", {600.0f, 420.0f});
  // This label hangs on the shade, not on the card as in the other dialogs, and is anchored to the
  // middle of the screen. Being made after the card it is drawn over it. Its text is empty here,
  // and its path is "Text", not "Card/Text".
  ui::label(changed,
            {.name = "Text", .at = {0.0f, 10.0f}, .size = {540.0f, 130.0f}, .anchor = {0.5f, 0.5f}, .fontSize = 34});
  actionButton(*changed.find("Card"), room, "OkButton", "OK", {300.0f, -340.0f}, {220.0f, 90.0f},
               &RoomController::OkChange);
  room.roomSettingChanged = ui::hidden(changed);

  const char* const howTo =
      "Tap left and right in rhythm to run.\nPress READY to place your bet; the race starts when everyone is ready.\n"
      "The first over the finish line takes the pot.";
  // Makes the same help panel twice, once for each field; the member pointer says which field
  // takes it. Both OK buttons call the same HideHowtoPlay. std::pair turns the two names into
  // const char*, so the pairs have one type and can share a braced list despite the names'
  // different lengths.
  for (auto [name, member] : {std::pair{"HowtotPanelBig", &RoomController::HowtotPanelBig},
                              std::pair{"HowtotPanel", &RoomController::HowtotPanel}}) {
    GameObject& help = dialog(canvas, name, "HOW TO BATTLE", {640.0f, 560.0f});
    ui::label(*help.find("Card"),
              {.name = "Text", .text = howTo, .at = {320.0f, -250.0f}, .size = {580.0f, 300.0f}, .fontSize = 30});
    actionButton(*help.find("Card"), room, "CloseButton", "OK", {320.0f, -470.0f}, {220.0f, 90.0f},
                 &RoomController::HideHowtoPlay);
    room.*member = ui::hidden(help);
  }

  // The in-run quests and items bar has no place in a race. The run screen keeps its consumable
  // icons straight on the canvas: their parent is then the whole screen, which must stay, so
  // the panel is a holder of its own.
  GameObject* items = control.AntiSlipImage ? control.AntiSlipImage->parent() : nullptr;
  // Three cases: icons inside a bar of their own give that bar, left as visible as it was; icons
  // directly on the canvas, or no AntiSlipImage at all, give a new empty hidden holder. The field
  // is thus filled either way, and hiding it can never hide the whole canvas.
  room.questNitemPanel =
      items && items != &canvas ? items->ref() : ui::hidden(ui::element(canvas, {.name = "questNitemPanel"}));
  room.StartPointPanel = control.StartPointPanel;
  room.DetailPanel = noCoinTemplate(world).ref();
}

}  // namespace

// Call it once the control's own fields are filled, since several are read here. The avatar
// template is supplied by the caller; the other templates are made here.
void buildBattleLobby(World& world, GameObject& manager, TouchControl& control, const Ref<GameObject>& avatar) {
  auto& room = manager.addComponent<RoomController>();
  room.plyr = Ref<TouchControl>(&control);
  room.gameVersion = std::string(battle::kGameVersion);
  laneMarkers(world);
  GameObject& spawn = world.createObject("SpawnPoint");
  // The fallback-free single spawn point lies at x 0 on the ground height, at the same z as the
  // lane markers, which themselves sit at y 0.
  spawn.transform().setPosition({0.0f, TouchControl::kGroundHeight, kSpawnZ});
  room.spawnPoint = spawn.ref();
  room.avatarTemplate = avatar;
  room.tombstone = tombstoneTemplate(world).ref();
  room.surpriseParticle = finishParty(world, control).ref();
  room.surpriseParticlex = finishSparks(world).ref();
  room.spawnEffect = spawnPuff(world);
  GameObject* canvas = world.find("Canvas");
  // Without a canvas the controller still has its spawn point, templates and effects, but none of
  // its panel fields are set. That is why the world objects are made before this check.
  if (!canvas) return;
  roomPanels(world, *canvas, room, control);
  lobbyPanel(world, *canvas, room);
  createPanel(*canvas, room);
  joinPanel(*canvas, room);
  problemPanels(world, *canvas, room, control);
}

// Run it after the rest of the canvas and the map generator exist, as anything added later would
// lie above these panels. Each panel in turn becomes the last child, so the end of the list wins:
// from LobbyRoot, PanelLoading, Hud, moving LobbyRoot gives PanelLoading, Hud, LobbyRoot, then
// moving PanelLoading gives Hud, LobbyRoot, PanelLoading. The loading notice thus covers the
// others. Empty refs are skipped.
void wireBattleLobby(World& world) {
  // The argument true includes inactive objects, so the controller is found even while its object
  // is switched off.
  RoomController* room = world.findObjectOfType<RoomController>(true);
  if (!room) return;
  MapGenerator* generator = world.findObjectOfType<MapGenerator>(true);
  if (generator) room->mapGen = generator->gameObject().ref();
  // The lobby and the room's notices go over everything else of the run screen.
  for (const Ref<GameObject>* panel :
       {&room->PlayerLeftText, &room->LobbyRoot, &room->CreateRoomMenuPanle, &room->CreateJoinRoomMenuPanle,
        &room->roomSettingChanged, &room->HowtotPanelBig, &room->HowtotPanel, &room->conProblem,
        &room->panelInGameNotConnect, &room->PanelLoading})
    if (GameObject* o = panel->get(); o && o->parent()) o->setSiblingIndex(o->parent()->children().size() - 1);
}

namespace {

// Accepts null, so the result of a find can be passed straight in and a HUD without that child is
// simply not bound. The Button may sit on the holder or deeper, and inactive ones count, which
// matters because these panels can be hidden while they are bound.
void bindButton(GameObject* holder, RoomController& room, Op op) {
  if (!holder) return;
  if (Button* b = holder->getComponentInChildren<Button>(true)) b->onClick.addListener(boundTo(room, op));
}

}  // namespace

// Connects the battle buttons of the run screen to the room, so the RoomController must already
// exist; without one it does nothing. The children are found by path, and renaming one in the HUD
// leaves its button dead without an error.
void bindBattleHud(World& world, TouchControl& control) {
  RoomController* room = world.findObjectOfType<RoomController>(true);
  if (!room) return;
  // The two panels are checked separately, so a control with just one of them still gets that one
  // bound.
  if (GameObject* hud = control.BattleUIPanel.get()) {
    bindButton(hud->find("Ready"), *room, &RoomController::BattleReady);
    bindButton(hud->find("Waiting/cancel"), *room, &RoomController::Unready);
    bindButton(hud->find("Button/Image/Button"), *room, &RoomController::ChangeRoomSetting);
  }
  if (GameObject* results = control.BattleUIDiePanel.get()) {
    // Giving up after a race takes the same way out as the lobby's BACK button, whereas ReadyAgain
    // has a method of its own, apart from the BattleReady used before a race.
    bindButton(results->find("BtnGiveUp"), *room, &RoomController::DisconnectPlayer);
    bindButton(results->find("ReadyAgain"), *room, &RoomController::ReadyAgain);
  }
}

}  // namespace tb::scenes::run
