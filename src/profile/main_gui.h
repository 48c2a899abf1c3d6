#pragma once
// MainGui: a diagnostic sign-in panel drawn by the immediate-mode pass: a status line and one
// button that signs in or out. Off unless the setting "debug.signin_panel" is 1 (the app
// provides SignInPanelSetting to the world).
#include <string>

#include "platform/core/component.h"
#include "platform/ui/immediate_gui.h"

namespace tb {

struct SignInPanelSetting {
  bool enabled = false;
};

class MainGui : public Behaviour<MainGui>, public GuiDrawer {
 public:
  static constexpr std::string_view kTypeName = "MainGui";
  static void reflect(Reflector<MainGui>& r) { r.field("mStatusText", &MainGui::mStatusText); }

  std::string mStatusText = "Ready.";

  void awake() override;
  void onGui(ImmediateGui& gui) override;

 private:
  bool waiting_ = false;
};

}  // namespace tb
