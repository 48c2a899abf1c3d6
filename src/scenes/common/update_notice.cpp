/*
 * Assembles a panel with a message, a status line and an update button, then hides it. A UiManager
 * added to the canvas refers to the panel and the status line, and the button's click runs its
 * StartUpdate.
 */
#include "scenes/common/update_notice.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "scenes/common/ui_kit.h"
#include "sharing/ignore_ui_raycast_when_inactive.h"
#include "sharing/ui_manager.h"

namespace tb::scenes::ui {

namespace {
constexpr Vec2 kTopCentre{0.5f, 1.0f};
constexpr Vec2 kSize{640.0f, 170.0f};
}  // namespace

GameObject& updateNotice(GameObject& canvas) {
  GameObject& notice =
      panel(canvas, {.name = "UpdateNotice", .at = {0.0f, -150.0f}, .size = kSize, .anchor = kTopCentre});
  // Takes taps only while it is shown.
  notice.addComponent<IgnoreUiRaycastWhenInactive>();
  // Offsets run from the notice's top centre: the texts span x from -300 to 100 and the button 100
  // to 300, within the panel's -320 to 320.
  label(notice, {.name = "Text",
                 .text = "A new version is available",
                 .at = {-100.0f, -50.0f},
                 .size = {400.0f, 60.0f},
                 .anchor = kTopCentre,
                 .fontSize = 34});
  GameObject& status = label(notice, {.name = "StatusText",
                                      .text = "",
                                      .at = {-100.0f, -120.0f},
                                      .size = {400.0f, 50.0f},
                                      .anchor = kTopCentre,
                                      .fontSize = 26});
  // Sits on the canvas so that hiding the notice does not deactivate it, and comes before the
  // button, whose click is bound to it.
  auto& manager = canvas.addComponent<UiManager>();
  manager.statusText = status.ref();
  manager.updateNotice = notice.ref();
  button(notice, {.name = "UpdateButton",
                  .caption = "UPDATE",
                  .at = {200.0f, -85.0f},
                  .size = {200.0f, 100.0f},
                  .anchor = kTopCentre,
                  .onClick = boundTo(manager, &UiManager::StartUpdate)});
  notice.setActive(false);
  return notice;
}

}  // namespace tb::scenes::ui
