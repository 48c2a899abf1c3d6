#pragma once
// TutorialScript: the talking tutorial on the tutorial bear. The bear steps on the spot under a
// gait of its own (no distance, coins, obstacles or boost), and a queue of messages talks the
// player through the lessons, each waiting until the player has done what it asks.
//   tutorial_script.cpp     registration, creation, per-frame order, practice buttons, speed bar
//   tutorial_gait.cpp       speed bands, screen touches, practice-button and arrow-key steps, falls
//   tutorial_messages.cpp   the message queue: the floor, typing, and the lesson markers
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"

namespace tb {

class TutorialScript : public Behaviour<TutorialScript> {
 public:
  static constexpr std::string_view kTypeName = "TutorialScript";
  static void reflect(Reflector<TutorialScript>& r);

  // ---- Talking ----------------------------------------------------------------------------
  Ref<GameObject> TutText;     // the talking text box (the Text on it or below it)
  float typingSpeed = 0.05f;   // seconds per typed character
  bool isTalk = false;         // a message holds the floor
  Ref<GameObject> blockPanel;  // while shown, touches on the screen do not reach the bear

  // ---- Lessons ----------------------------------------------------------------------------
  Ref<GameObject> LeftTriggerUI, RightTriggerUI;  // practice buttons, bound to touchTrigger(0) / (1)
  bool leftTouchTriger = false;
  bool rightTouchTriger = false;
  Ref<GameObject> speedBar;   // segments, plus "sp" and "sp2" that always stay
  Ref<GameObject> TutorFail;  // the picture of the falling lesson
  Ref<GameObject> ExplosionEffect;
  Ref<ParticleSystem> sp1, sp2;  // celebration
  bool waitFall = false;         // free practice: a wrong step makes the bear fall
  int cn = 0;                    // which practice button blinks next

  // ---- Gait -------------------------------------------------------------------------------
  float speedContainer = 0.0f;
  float touchTimer = 0.0f;  // seconds since the last step
  float totalTouchCount = 0.0f;
  Vec3 lastTouchPosition{0.0f};  // screen position of the last touch handled
  int lastKeypress = 0;          // side of the last button or key step: 0 left, 1 right
  int slipTime = 0;              // wrong steps counted
  int RunTriger = 0;             // consecutive frames above the run speed
  bool IsRunning = false;
  float minSpd = 3.0f, maxSpd = 0.0f;  // slowest / fastest step rate seen
  bool StepSound = false;

  // ---- Sounds, effects, camera ------------------------------------------------------------
  Ref<Animator> anim;
  Ref<AudioSource> audioSource;
  AudioClipRef impact, CrackSound, TypeSound, winSound, die;
  Ref<ParticleSystem> runLeftParticle, runRightParticle, FireLeftParticle, FireRightParticle;
  Ref<GameObject> cameras;  // the camera rig: parent of the main camera
  Vec3 offset{0.0f};
  Vec3 offsetCamPlayer{0.0f};
  float camSpeed = 0.1f;

  // ---- Operations -------------------------------------------------------------------------
  // A practice button: 0 left, 1 right.
  void touchTrigger(int leftRight);
  void moveLeftFoot();
  void moveRightFoot();
  // Blinks the practice buttons in turn; showRight shows the right one alone.
  void showLeft();
  void showRight();
  // Queues one more message after those queued at creation.
  void talk(std::string message);
  void showSpeedBar(int level);

  // ---- Engine callbacks -------------------------------------------------------------------
  void awake() override;
  void update() override;

  static constexpr float kRunSpeed = 40.0f;

 private:
  enum class Foot { Left, Right };

  // Gait.
  void updateSpeedBands();
  void keySteps();
  void screenTouches();
  void touchStep(const Vec2& at);
  void buttonStep(Foot foot);
  void correctStep(Foot foot, float rate);
  void wrongStep(Foot repeated, float rate);
  void fallDown();
  Routine getUpAfter(float seconds);
  void updateCamera();

  // Messages.
  Routine say(std::string message, int ticket);
  Routine type(const std::string& text);
  Routine marker(std::string_view name);
  Routine waitWalk();
  Routine blinkButtons();
  bool hasTheFloorNext(int ticket) const;

  void playOneShot(const AudioClipRef& clip, float volume);
  void shakeCamera();

  int nextTicket_ = 0;
  std::vector<int> waiting_;  // tickets of the messages waiting for the floor, in queue order
  RoutineId blinking_ = 0;
};

}  // namespace tb
