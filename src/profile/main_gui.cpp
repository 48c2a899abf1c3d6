/*
 * Draws the panel and handles its button in the same pass. onGui() writes the status line, reads
 * the sign-in state and acts on a press in the very call that draws the button. mStatusText
 * carries messages into later passes, and waiting_ keeps the button away while a request is open.
 */
#include "profile/main_gui.h"

#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/services/game_services.h"

namespace tb {

void MainGui::awake() {
  const auto* setting = world().service<SignInPanelSetting>();
  setEnabled(setting && setting->enabled);
}

void MainGui::onGui(ImmediateGui& gui) {
  const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
  gui.fontSize = static_cast<int>(h * 0.05f);
  gui.label(Rect{20.0f, 20.0f, w, h * 0.25f}, mStatusText);
  if (waiting_) return;
  GameServices* services = world().service<GameServices>();
  const bool signedIn = services && services->isAuthenticated();
  const Rect button{w * 0.25f, h * 0.1f, w * 0.5f, h * 0.25f};
  const Rect below{w * 0.25f, h * 0.4f, w * 0.5f, h * 0.25f};
  if (signedIn) {
    gui.label(below, "No image available");  // the services give no player pictures
    mStatusText = "Ready";
  }
  if (!gui.button(button, signedIn ? "Sign Out" : "Authenticate") || !services) return;
  if (signedIn) {
    services->signOut();
    mStatusText = "Signing out.";
    return;
  }
  mStatusText = "Authenticating...";
  // Set before the call, so that an answer arriving at once can still clear it and the panel is
  // not left waiting.
  waiting_ = true;
  services->authenticate(boundTo(*this, [](MainGui& self, bool ok) {
    self.waiting_ = false;
    GameServices* s = self.world().service<GameServices>();
    self.mStatusText = ok && s ? "Welcome " + s->userName() : "Authentication failed.";
  }));
}

}  // namespace tb
