#pragma once
// SpawnBonus: the coin bonus. From 130 m on, one bonus at a time is put on the track 5 m ahead of
// the bear. Its value starts higher the farther the bear has run and drops by 10 coins a second;
// running into it before it reaches zero pays what is left.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class TouchControl;

class SpawnBonus : public Behaviour<SpawnBonus> {
 public:
  static constexpr std::string_view kTypeName = "SpawnBonus";
  static void reflect(Reflector<SpawnBonus>& r);

  std::vector<Ref<GameObject>> SpawnObject;  // bonus templates, each with a "Text" child
  float triggerDistance = 5.0f;
  float coin = 30.0f;  // value of the live bonus
  float showDuration = 2.0f;
  float inidur = 2.0f;
  float waitSpwan = 1.0f;  // never restored: only the first expiry of a scene waits
  std::vector<Ref<GameObject>> spawnContainer;
  Ref<GameObject> sec;        // the live bonus's "Text"
  Ref<GameObject> getEffect;  // pick-up effect with particles
  Ref<GameObject> loseEffect;
  AudioClipRef loseEffectSound;
  Ref<GameObject> effectGetCoin;  // interface text of the value just collected
  float lastCoinUpdateDistance = 0.0f;
  Ref<TouchControl> tc;
  Ref<GameObject> plyr;
  // Carried.
  float initcoin = 0.0f;
  float tmr = 0.0f;

  // The starting value of a bonus at a run distance (metres, rounded up).
  static float startingValue(int metres);

  void awake() override;
  void start() override;
  void update() override;

 private:
  GameObject* bonus() const;
  void place(TouchControl& t);
  void collect(GameObject& b, TouchControl& t);
  void lose(GameObject& b, TouchControl& t);
  Routine flashValue(int value);
};

}  // namespace tb
