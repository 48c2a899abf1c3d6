#pragma once
// The two share buttons of the end of a run: the challenge through the share sheet, and the
// same picture straight to the Facebook app where it is installed. The end-of-run buttons are
// left out of the picture, except in a battle, where they stay as the race left them.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace tb {

class RunController;

class Screenshoot : public Behaviour<Screenshoot> {
 public:
  static constexpr std::string_view kTypeName = "Screenshoot";
  static void reflect(Reflector<Screenshoot>& r);

  static constexpr const char* kFacebookApp = "com.facebook";
  static constexpr const char* kFacebookText = "Hello world!";

  // Filled by the scene data; `plyr`, when left empty, is the run's local bear.
  Ref<GameObject> btnRestart, btnExit, btnShare, btnMainMenu;
  Ref<RunController> plyr;

  void shareScreen();
  void shareFb();

  // While a capture waits for its frame, further taps are ignored: a second capture would take
  // the hidden buttons for hidden ones and never show them again.
  bool isCapturing() const { return capturing_; }

  void onDisable() override { capturing_ = false; }  // its routine stopped with it

 private:
  Routine capture(bool toFacebook);
  const RunController* player();

  bool capturing_ = false;
};

}  // namespace tb
