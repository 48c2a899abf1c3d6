// The bear's sounds, by the names the front end synthesises.
#include "platform/fx/audio_clip.h"
#include "run/run_controller.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

// Keeps one table of sounds, built by the lambda on the first call and shared by each later one,
// since the static is initialised once. assignClips then looks each sound up by name and stores
// the result in the run controller's fields, so a name passed to find must match one added here
// letter for letter.
const AudioLibrary& clips() {
  static const AudioLibrary library = [] {
    AudioLibrary l;
    l.add("footstep", kStepClip);
    l.add("tired step", kStepClip);
    l.add("hurt", kShortClip);
    l.add("crack", kShortClip);
    l.add("explosion", kLongClip);
    l.add("jump", kShortClip);
    l.add("boost", kLongClip);
    l.add("win", kLongClip);
    l.add("lose", kLongClip);
    l.add("start", kShortClip);
    l.add("beep", kShortClip);
    l.add("click", kStepClip);
    return l;
  }();
  return library;
}

}  // namespace

void assignClips(RunController& c) {
  const AudioLibrary& l = clips();
  c.impact = l.find("footstep");
  c.tiredSound = l.find("tired step");
  c.HurtSound = l.find("hurt");
  c.CrackSound = l.find("crack");
  // Falling and being hurt share one sound, as do the two boost fields below.
  c.die = l.find("hurt");
  c.ExplosionSound = l.find("explosion");
  c.JumpSound = l.find("jump");
  c.SupersonicClip = l.find("boost");
  c.SupersonicClip2 = l.find("boost");
  c.WinSound = l.find("win");
  c.LoseSound = l.find("lose");
  c.StartSound = l.find("start");
  c.beepSound = l.find("beep");
  c.playBtn = l.find("click");
}

}  // namespace tb::scenes::run
