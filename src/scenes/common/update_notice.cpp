#include "scenes/common/update_notice.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "scenes/common/ui_kit.h"
#include "sharing/ignore_ui_raycast_when_inactive.h"
#include "sharing/ui_manager.h"

namespace tb::scenes::ui {

namespace {
constexpr Vec2 kTopCentre{0.5f, 1.0f};
// Small enough to sit under a menu's top bar between its side columns: the line on top, the
// status and the button under it.
constexpr Vec2 kSize{370.0f, 132.0f};
constexpr float kBelowTopBar = -200.0f;
}  // namespace

GameObject& updateNotice(GameObject& canvas) {
  GameObject& notice =
      panel(canvas, {.name = "UpdateNotice", .at = {0.0f, kBelowTopBar}, .size = kSize, .anchor = kTopCentre});
  // Takes taps only while it is shown.
  notice.addComponent<IgnoreUiRaycastWhenInactive>();
  label(notice, {.name = "Text",
                 .text = "A new version is available",
                 .at = {0.0f, -34.0f},
                 .size = {360.0f, 44.0f},
                 .anchor = kTopCentre,
                 .fontSize = 22});
  GameObject& status = label(notice, {.name = "StatusText",
                                      .text = "",
                                      .at = {-75.0f, -94.0f},
                                      .size = {200.0f, 50.0f},
                                      .anchor = kTopCentre,
                                      .fontSize = 18});
  auto& manager = canvas.addComponent<UiManager>();
  manager.statusText = status.ref();
  manager.updateNotice = notice.ref();
  button(notice, {.name = "UpdateButton",
                  .caption = "UPDATE",
                  .at = {105.0f, -94.0f},
                  .size = {140.0f, 58.0f},
                  .anchor = kTopCentre,
                  .onClick = boundTo(manager, &UiManager::StartUpdate),
                  .fontSize = 26});
  notice.setActive(false);
  return notice;
}

}  // namespace tb::scenes::ui
