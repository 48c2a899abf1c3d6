#pragma once
// EnemyDetection: the obstacle spawner that runs with the bear. Now and then it puts a standing
// animal on the track 70 m ahead when the way is clear, gives new players a first obstacle at
// 350 m, and when it sees an obstacle within 20 m it puts the jump-prompt volume in front of
// the bear.
#include <string_view>

#include "platform/core/component.h"
#include "platform/physics/raycast_hit.h"

namespace tb {

class TouchControl;

class EnemyDetection : public Behaviour<EnemyDetection> {
 public:
  static constexpr std::string_view kTypeName = "EnemyDetection";
  static void reflect(Reflector<EnemyDetection>& r) {
    r.field("timeInterval", &EnemyDetection::timeInterval)
        .field("obsTutorial", &EnemyDetection::obsTutorial)
        .reference("obstacleTemplate", &EnemyDetection::obstacleTemplate)
        .reference("enemyTemplate", &EnemyDetection::enemyTemplate)
        .reference("enemyTemplate2", &EnemyDetection::enemyTemplate2);
  }

  Ref<TouchControl> tc;
  Ref<GameObject> obstacleTemplate;  // the prompt object with obstacleTrigger
  Ref<GameObject> enemyTemplate2;    // standing animal beyond 2000 m of run distance
  Ref<GameObject> enemyTemplate;     // up to 2000 m, and the first-jump lesson
  RaycastHit objectHit;              // 20 m look-ahead
  RaycastHit objectHitx;             // 70 m clearance
  Ref<GameObject> doOnce;            // the prompt object placed last
  float timeInterval = 8.0f;
  bool obsTutorial = false;

  void start() override;
  void update() override;

 private:
  // Steps 1 to 3 of the spawner; false when this frame's attempt is abandoned.
  bool countdownAndAttempt(TouchControl& t);
  void placeStandingAnimal(const Ref<GameObject>& animal);
  void firstJumpLesson(TouchControl& t);
  void lookAhead();
};

}  // namespace tb
