// The share buttons at the end of a run: the share panel's button sends the challenge, a round
// "f" below it sends the picture to the Facebook app.
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "run/run_controller.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/run_parts.h"
#include "sharing/screenshoot.h"

namespace tb::scenes::run {

void buildShareButtons(GameObject& canvas, RunController& c) {
  auto& shot = canvas.addComponent<Screenshoot>();
  shot.btnRestart = c.RestartPanel;
  shot.btnExit = c.ExitPanel;
  shot.btnShare = c.SharePanel;
  shot.btnMainMenu = c.MainMenuPanel;
  shot.plyr = Ref<RunController>(&c);

  GameObject* panel = c.SharePanel.get();
  if (!panel) return;
  if (GameObject* share = panel->find("ShareButton"))
    if (auto* button = share->getComponent<Button>())
      button->onClick.addListener(boundTo(shot, &Screenshoot::shareScreen));
  ui::button(*panel, {.name = "ShareFbButton",
                      .caption = "f",
                      .at = {50.0f, -165.0f},
                      .size = {100.0f, 100.0f},
                      .onClick = boundTo(shot, &Screenshoot::shareFb),
                      .sprite = "circle"});
}

}  // namespace tb::scenes::run
