// The chasing enemy and the fall that ends a single run: scoring, the 85-frame sequence of
// effects, the revive offer and the pause that saves.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/ads_service.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/game_services.h"
#include "profile/profile_keys.h"
#include "run/ad_initiator.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kAnnounceBehind = 11.2f;  // where the enemy shows itself
constexpr float kFollowBehind = 30.0f;    // where it waits out of sight
constexpr int kAnnounceFrames = 350;
// A marker rather than a count: timeShootEnemy climbs to 350 and is then set to this, so an
// equality test tells that the announcement is over.
constexpr int kChaseBegun = 500;
constexpr float kChaseGivesUp = 100.0f;
constexpr int kInterstitialPace = 2;
constexpr int kFallFrames = 85;

}  // namespace

// The enemy waits 30 behind, is held at 11.2 while it is announced, then moves by itself until it
// catches the bear or falls 100 behind. Positions are set first because the distance measured
// afterwards decides the label and isEnemyNear.
void TouchControl::updateEnemy() {
  GameObject* e = enemy.get();
  if (!e) return;
  const Vec3 bear = transform().position();
  auto placeBehind = [&](float metres) { e->transform().setPosition({bear.x, bear.y, bear.z - metres}); };

  if (distance >= spawnEnemyRndm && !runOnceDetectEnemy) {
    runOnceDetectEnemy = true;
    enemyChase = false;
    placeBehind(kAnnounceBehind);
    widgets::show(AttentionBuble, true);
    overideCamShootEnemy = true;
  }
  if (!enemyChase) {
    widgets::show(EnemyBehindText, false);
    if (overideCamShootEnemy) {
      ++timeShootEnemy;
      // Repeated each frame so that the enemy keeps pace with the bear during the announcement. At
      // 11.2 it lies inside the 10 to 12 band below, which sets isEnemyNear and thereby the wide
      // camera view.
      placeBehind(kAnnounceBehind);
      if (timeShootEnemy >= kAnnounceFrames) {
        widgets::show(AttentionBuble, false);
        enemyChase = true;
        overideCamShootEnemy = false;
        timeShootEnemy = kChaseBegun;
      }
    } else {
      placeBehind(kFollowBehind);
    }
  }
  const float d = glm::distance(e->transform().position(), transform().position());
  if (enemyChase && slipTime < 1) {
    if (d < kChaseGivesUp) {
      widgets::show(EnemyBehindText, true);
      // The number grows as the enemy closes in: a distance of 11.2 rounds up to 12 and shows 88m,
      // while 99.5 shows 0m.
      widgets::setText(EnemyBehindText, std::to_string(100 - static_cast<int>(std::ceil(d))) + "m");
    } else {
      enemyChase = false;  // outrun for good: it waits behind again
      widgets::show(EnemyBehindText, false);
    }
    // enemySpeed is the distance moved per call and is not scaled by frame time.
    e->transform().translate({0.0f, 0.0f, enemySpeed});
  }
  // Being caught sets the same slipTime that a slip raises, so the camera stops following and the
  // chase halts.
  if (e->transform().position().z > bear.z - 2.0f) slipTime = 1;

  const bool chaseBegun = timeShootEnemy == kChaseBegun;
  if (d > 10.0f && d < 12.0f) {
    isEnemyNear = true;
    if (chaseBegun) {
      widgets::show(AttentionBuble, true);
      // An animator speed of zero freezes the bubble's animation while the enemy is close.
      if (GameObject* bubble = AttentionBuble.get())
        if (Animator* a = bubble->getComponent<Animator>()) a->speed = 0.0f;
    }
  } else {
    if (chaseBegun) widgets::show(AttentionBuble, false);
    isEnemyNear = false;
  }
}

// Each call is one frame of the sequence, counted by exeDie, and the single steps hang on exact
// counts: 1, 8, 12 and 85. The rig is pushed on frames 1 to 84.
void TouchControl::updateFall() {
  ++exeDie;
  if (exeDie <= kFallFrames - 1) {
    if (GameObject* rig = cameras.get())
      if (Rigidbody* body = rig->getComponent<Rigidbody>()) {
        offset.x = 10.0f;
        body->constraints |= RigidbodyConstraints::FreezeRotationX;
        body->addForce(Vec3(0.0f, 0.0f, 1.0f) * CameraDropForce);
      }
  }
  // Must come before the position is set, because it records DieLoc. The other way round, the
  // first frame would move the bear to an older DieLoc.
  if (exeDie == 1) fallFirstFrame();
  transform().setPosition(DieLoc);
  if (exeDie == 8) fallImpact();
  if (exeDie == 12) fallTwelfthFrame();
  if (exeDie == kFallFrames) fallEnd();
}

void TouchControl::fallFirstFrame() {
  if (snowParticle) widgets::show(&snowParticle->gameObject(), false);
  if (AdsService* ads = world().service<AdsService>()) ads->destroyBanner();
  const int metres = wholeMetres();
  const Profile p = profile();
  p.raiseUserInt(suffix::newScore, metres);
  if (isMultiplayerMode) p.raiseUserInt(suffix::multiScore, metres);
  if (GameServices* services = signedInServices())
    services->reportScore(metres, GameServiceIds::leaderboard_farthest_runner,
                          [](bool ok) { log(ok ? "Score reported" : "Score report failed"); });
  widgets::show(TipsText, false);
  widgets::show(EnemyBehindText, false);
  // The shadow becomes a child of the bear here, so the local position and angles set on the
  // twelfth frame are relative to the bear.
  if (GameObject* shadow = ShadowTransform.get()) shadow->setParent(&gameObject());
  if (runLeftParticle) runLeftParticle->stop();
  if (runRightParticle) runRightParticle->stop();
  widgets::setScale(stepText, Vec3(1.2f));
  setBool("Die", true);
  setBool("Run", false);
  setBool("Walk", false);
  playOneShot(die, 1.0f);
  DieLoc = transform().position();
  p.setUserFloat(suffix::dieX, DieLoc.x);
  p.setUserFloat(suffix::dieY, DieLoc.y);
  p.setUserFloat(suffix::dieZ, DieLoc.z);
  // Hiding stepText does not lose its text, which fallEnd still reads for the share panel.
  for (const Ref<GameObject>* hidden : {&SpeedBar, &SpeedText, &stepText, &FingerLeftIcon, &FingerRightIcon})
    widgets::show(*hidden, false);
  speedContainer = 0.0f;
}

void TouchControl::fallImpact() {
  const Vec3 at = transform().position();
  spawn(HitEffectBlood, at, identityRotation(), nullptr, 1.0f);
  shake(0.1f, 0.4f, 0.2f);
  // Parented to the bear, unlike the hit effect above, which stands free in the world.
  spawn(ExplosionEffect, at, transform().rotation(), &gameObject(), 2.0f);
  playOneShot(ExplosionSound, 0.6f);
  vibrateIfSetting();
}

void TouchControl::fallTwelfthFrame() {
  if (GameObject* shadow = ShadowTransform.get()) {
    shadow->transform().setLocalPosition({1.0f, 8.0f, 1.0f});
    shadow->transform().setLocalEulerAngles({95.0f, 125.0f, 20.0f});
  }
  widgets::show(gameObject().find("Camerax"), false);
  // The counter is compared for equality and set back to 0 here, so the next interstitial needs it
  // to reach 2 again.
  if (AdInitiator::sceneCounter(world()) == kInterstitialPace) {
    showInterstitial();
    reportAchievement(GameServiceIds::achievement_is_it_too_hard);
    AdInitiator::sceneCounter(world()) = 0;
  }
}

void TouchControl::fallEnd() {
  showBackScore();
  // A revive is offered only to a bear that has come more than 50 past its last one and has used
  // fewer than two. With the last revive at 80, a fall at 120 gets no offer.
  if (distance - lastReviveAt > 50.0f && reviveCount < 2.0f && reviveDIePrevab)
    if (GameObject* holder = BackScorePanel ? BackScorePanel->find("panel") : nullptr)
      world().instantiate(*reviveDIePrevab, holder).setActive(true);
  widgets::setText(scoreShare, widgets::textOf(stepText));
  widgets::setText(scoreShareLabel, namePlayer + " reached");
  PauseGame();
}

void TouchControl::showBackScore() {
  widgets::place(BackScorePanel, {320.0f, -673.28f}, {640.0f, 152.36f});
  widgets::show(BackScorePanel, true);
}

// Loads an interstitial and puts it on screen once it is there; a failed load gives up.
void TouchControl::showInterstitial() {
  AdsService* ads = world().service<AdsService>();
  // One request at a time: the flag stays up until interstitialWhenLoaded has shown the ad or
  // given up.
  if (!ads || runState_.interstitialWaiting) return;
  runState_.interstitialWaiting = true;
  // The callback shares this flag instead of holding the object, so a late failure writes to valid
  // memory. A fresh flag per request also keeps an old failure from cancelling a new ad.
  runState_.interstitialFailed = std::make_shared<bool>(false);
  InterstitialEvents events;
  events.onFailedToLoad = [failed = runState_.interstitialFailed](const std::string& reason) {
    *failed = true;
    log("Interstitial failed to load: " + reason);
  };
  runState_.interstitial = ads->loadInterstitial(adUnits().interstitial, std::move(events));
  startRoutine(interstitialWhenLoaded());
}

Routine TouchControl::interstitialWhenLoaded() {
  // Failure and a missing ad end the wait too; otherwise the waiting flag would stay up and block
  // later requests.
  co_await waitUntil([this] {
    return *runState_.interstitialFailed || !runState_.interstitial || runState_.interstitial->isLoaded();
  });
  if (!*runState_.interstitialFailed && runState_.interstitial) runState_.interstitial->show();
  runState_.interstitialWaiting = false;
}

}  // namespace tb
