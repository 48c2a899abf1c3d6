#pragma once
// catchme: the penguin. Every several hundred metres it appears beside the track, jumps onto it,
// mocks the bear and runs away; caught within its running time it pays 1500 coins, otherwise it
// escapes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class TouchControl;

class catchme : public Behaviour<catchme> {
 public:
  static constexpr std::string_view kTypeName = "catchme";
  static void reflect(Reflector<catchme>& r);

  std::vector<Ref<GameObject>> SpawnObject;  // the first entry is the penguin
  std::vector<Ref<GameObject>> spawnContainer;
  float SpawnEveryDistance = 450.0f;
  float spawn = 0.0f;   // run distance of the next appearance
  float speed = 25.0f;  // of the jump onto the track
  float RunningTime = 10.0f;
  float initRunningTime = 10.0f;
  float timeBoost = 2.0f;  // fast running after the bear first comes within 5 m; never restored
  bool jumpToTrack = false;
  bool firstMeetPlayer = false;
  bool doBoost = false;
  bool AlreadyExecute = false;
  Vec3 JumpPos{0.0f};
  Ref<GameObject> getEffect, BonusUnlock;
  Ref<GameObject> tutJump, touchBlock;
  std::string InGameTutorialIcon;
  Ref<TouchControl> tc;
  // Carried.
  Ref<GameObject> effectGetCoin, getSound;
  float lastSpawn = 0.0f;
  bool AfterTutorial = false;

  void start() override;
  void update() override;

 private:
  GameObject* penguin() const;
  float nextSpacing();
  void resetPhases();
  void appear(TouchControl& t);
  // One frame of a live penguin; `d` is its distance to the bear.
  void jumpOntoTrack(GameObject& p);
  void chase(GameObject& p, TouchControl& t, float d);
  void runForward(GameObject& p, float metresPerSecond);
  void caught(GameObject& p, TouchControl& t);
  void vanish(GameObject& p);
  Ref<GameObject> hintPanel_;
  // Once it has leapt it lands, even if the bear falls back meanwhile.
  bool leaping_ = false;
};

}  // namespace tb
