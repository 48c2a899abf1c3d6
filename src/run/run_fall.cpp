/*
 * Drives two sequences one update at a time: the enemy that appears behind the bear and chases it,
 * and the fall. RunFall keeps no state of its own; the counters and flags, such as timeShootEnemy
 * and exeDie, live on the controller passed in. updateEnemy moves from waiting to announcing to
 * chasing, and sets slipTime to 1 when the enemy catches up. updateFall counts its calls in exeDie
 * and triggers its steps at counts 1, 8, 12 and 85, the last of which shows the score, may offer a
 * revive and pauses the game.
 */
#include "run/run_fall.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/game_services.h"
#include "profile/profile_keys.h"
#include "replay/run_recorder.h"
#include "rewards/ads_scripts.h"
#include "rewards/revive_button.h"
#include "run/ad_initiator.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kAnnounceBehind = 11.2f;  // where the enemy shows itself
constexpr float kFollowBehind = 30.0f;    // where it waits out of sight
constexpr int kAnnounceFrames = 350;
// A marker stored in timeShootEnemy once the announcement is over. It lies above kAnnounceFrames,
// so a count that ends at 350 is not mistaken for it.
constexpr int kChaseBegun = 500;
constexpr float kChaseGivesUp = 100.0f;
constexpr int kTooHardRestarts = 2;    // restarts before a fall that earn "is it too hard"
constexpr float kReviveAfter = 50.0f;  // metres run since the last revive before another is offered
constexpr float kMostRevives = 2.0f;
constexpr int kFallFrames = 85;

}  // namespace

void RunFall::updateEnemy(RunController& tc) {
  GameObject* e = tc.enemy.get();
  if (!e) return;
  const Vec3 bear = tc.transform().position();
  auto placeBehind = [&](float metres) { e->transform().setPosition({bear.x, bear.y, bear.z - metres}); };

  // Happens once, until runOnceDetectEnemy is cleared again.
  if (tc.distance >= tc.spawnEnemyRndm && !tc.runOnceDetectEnemy) {
    tc.runOnceDetectEnemy = true;
    tc.enemyChase = false;
    placeBehind(kAnnounceBehind);
    widgets::show(tc.AttentionBuble, true);
    tc.overideCamShootEnemy = true;
  }
  if (!tc.enemyChase) {
    widgets::show(tc.EnemyBehindText, false);
    // While announcing, the enemy is put back 11.2 behind on each update, so it keeps pace with
    // the bear. Counted from 0, the 350th update releases it into the chase.
    if (tc.overideCamShootEnemy) {
      ++tc.timeShootEnemy;
      placeBehind(kAnnounceBehind);
      if (tc.timeShootEnemy >= kAnnounceFrames) {
        widgets::show(tc.AttentionBuble, false);
        tc.enemyChase = true;
        tc.overideCamShootEnemy = false;
        tc.timeShootEnemy = kChaseBegun;
      }
    } else {
      placeBehind(kFollowBehind);
    }
  }
  // Measured after the placements above, so the tests below see where the enemy stands in this
  // update.
  const float d = glm::distance(e->transform().position(), tc.transform().position());
  if (tc.enemyChase && tc.slipTime < 1) {
    if (d < kChaseGivesUp) {
      widgets::show(tc.EnemyBehindText, true);
      // Shows what is left before the enemy gives up at 100: a distance of 11.2 rounds up to 12
      // and reads "88m".
      widgets::setText(tc.EnemyBehindText, std::to_string(100 - static_cast<int>(std::ceil(d))) + "m");
    } else {
      tc.enemyChase = false;  // outrun for good: it waits behind again
      widgets::show(tc.EnemyBehindText, false);
    }
    // The step is per update, not scaled by frame time, so enemySpeed depends on the update rate.
    e->transform().translate({0.0f, 0.0f, tc.enemySpeed});
  }
  // Caught: less than 2 behind along z, whatever the sideways gap. Setting slipTime also ends the
  // movement above, which needs it below 1.
  if (e->transform().position().z > bear.z - 2.0f) tc.slipTime = 1;

  const bool chaseBegun = tc.timeShootEnemy == kChaseBegun;
  // The announcing distance of 11.2 lies inside this band, so isEnemyNear is set, and the camera
  // pulls back, from the first announcement on.
  if (d > 10.0f && d < 12.0f) {
    tc.isEnemyNear = true;
    if (chaseBegun) {
      widgets::show(tc.AttentionBuble, true);
      if (GameObject* bubble = tc.AttentionBuble.get())
        if (Animator* a = bubble->getComponent<Animator>()) a->speed = 0.0f;
    }
  } else {
    if (chaseBegun) widgets::show(tc.AttentionBuble, false);
    tc.isEnemyNear = false;
  }
}

// Expects exeDie to be 0 when a fall begins and one call per frame. The count rises first, so the
// first call is frame 1, and calls after frame 85 only hold the bear in place.
void RunFall::updateFall(RunController& tc) {
  ++tc.exeDie;
  if (tc.exeDie <= kFallFrames - 1) {
    if (GameObject* rig = tc.cameras.get())
      if (Rigidbody* body = rig->getComponent<Rigidbody>()) {
        tc.offset.x = 10.0f;
        body->constraints |= RigidbodyConstraints::FreezeRotationX;
        body->addForce(Vec3(0.0f, 0.0f, 1.0f) * tc.CameraDropForce);
      }
  }
  if (tc.exeDie == 1) fallFirstFrame(tc);
  // Must follow fallFirstFrame, which records DieLoc; placed earlier, it would throw the bear to
  // an old position on frame 1.
  tc.transform().setPosition(tc.DieLoc);
  if (tc.exeDie == 8) fallImpact(tc);
  if (tc.exeDie == 12) fallTwelfthFrame(tc);
  if (tc.exeDie == kFallFrames) fallEnd(tc);
}

void RunFall::fallFirstFrame(RunController& tc) {
  if (tc.snowParticle) widgets::show(&tc.snowParticle->gameObject(), false);
  if (AdsScripts* ads = tc.ads()) ads->destroyBanner();
  if (tc.form().fallLosesVitamin) {
    tc.Vitamin = false;
    widgets::show(tc.VitaminImage, false);
    tc.profile().setUserInt(suffix::vitamin, 0);
  }
  const int metres = tc.lifecycle.wholeMetres(tc);
  const Profile p = tc.profile();
  p.raiseUserInt(suffix::newScore, metres);
  if (tc.isMultiplayerMode) p.raiseUserInt(suffix::multiScore, metres);
  if (GameServices* services = tc.signedInServices()) {
    auto done = [](bool ok) { log(ok ? "Score reported" : "Score report failed"); };
    // The report brings the run, so the server can replay it; the recording is complete at
    // the end of this frame.
    replay::RunRecorder* recorder = replay::RunRecorder::of(tc.world());
    const std::string board = GameServiceIds::leaderboard_farthest_runner;
    World& world = tc.world();
    // Without a recorder, or when it declines the callback, the plain score is sent below. The
    // callback looks the services up again, since the sign-in may have changed by the end of the
    // frame.
    const bool deferred =
        recorder && recorder->whenFrameEnds([&world, metres, board, done](std::vector<std::uint8_t> run) {
          if (GameServices* s = world.service<GameServices>(); s && s->isAuthenticated())
            s->reportRun(metres, board, std::move(run), done);
        });
    if (!deferred) services->reportScore(metres, board, done);
  }
  widgets::show(tc.TipsText, false);
  widgets::show(tc.EnemyBehindText, false);
  // Attached to the bear here so that the local position and angles set on frame 12 are relative
  // to it.
  if (GameObject* shadow = tc.ShadowTransform.get()) shadow->setParent(&tc.gameObject());
  if (tc.runLeftParticle) tc.runLeftParticle->stop();
  if (tc.runRightParticle) tc.runRightParticle->stop();
  widgets::setScale(tc.stepText, Vec3(1.2f));
  tc.setBool("Die", true);
  tc.setBool("Run", false);
  tc.setBool("Walk", false);
  tc.playOneShot(tc.die, 1.0f);
  tc.DieLoc = tc.transform().position();
  p.setUserFloat(suffix::dieX, tc.DieLoc.x);
  p.setUserFloat(suffix::dieY, tc.DieLoc.y);
  p.setUserFloat(suffix::dieZ, tc.DieLoc.z);
  for (const Ref<GameObject>* hidden :
       {&tc.SpeedBar, &tc.SpeedText, &tc.stepText, &tc.FingerLeftIcon, &tc.FingerRightIcon})
    widgets::show(*hidden, false);
  tc.speedContainer = 0.0f;
}

void RunFall::fallImpact(RunController& tc) {
  const Vec3 at = tc.transform().position();
  // The blood stays where the blow fell, while the explosion below is parented to the bear.
  if (tc.form().fallBleeds) tc.spawn(tc.HitEffectBlood, at, identityRotation(), nullptr, 1.0f);
  tc.shake(0.1f, 0.4f, 0.2f);
  tc.spawn(tc.ExplosionEffect, at, tc.transform().rotation(), &tc.gameObject(), 2.0f);
  tc.playOneShot(tc.ExplosionSound, 0.6f);
  tc.vibrateIfSetting();
}

void RunFall::fallTwelfthFrame(RunController& tc) {
  if (GameObject* shadow = tc.ShadowTransform.get()) {
    shadow->transform().setLocalPosition({1.0f, 8.0f, 1.0f});
    shadow->transform().setLocalEulerAngles({95.0f, 125.0f, 20.0f});
  }
  widgets::show(tc.gameObject().find("Camerax"), false);
  // A reference to the shared counter, so the reset below is kept for later falls.
  int& restarts = AdInitiator::sceneCounter(tc.world());
  // Read before the counter can be reset; otherwise a pace of 2 would lose the achievement.
  const bool tooHard = restarts == kTooHardRestarts;
  if (restarts == tc.form().interstitialPace) {
    if (AdsScripts* ads = tc.ads()) ads->ShowInterstitialAd();
    restarts = 0;
  }
  if (tooHard) tc.reportAchievement(GameServiceIds::achievement_is_it_too_hard);
}

void RunFall::fallEnd(RunController& tc) {
  showBackScore(tc);
  // With the last revive at 80, a fall at 120 is only 40 further and gets no offer; one at 140
  // does, if fewer than two revives were used.
  if (tc.distance - tc.lastReviveAt > kReviveAfter && tc.reviveCount < kMostRevives) offerRevive(tc);
  widgets::setText(tc.scoreShare, widgets::textOf(tc.stepText));
  widgets::setText(tc.scoreShareLabel, tc.namePlayer + " reached");
  tc.menus.PauseGame(tc);
}

// The first form copies the offer into the back-score panel; the second shows the one the panel
// carries, its countdown from the start.
void RunFall::offerRevive(RunController& tc) {
  // Without the panel there is no offer, but the fall still ends normally.
  GameObject* holder = tc.BackScorePanel ? tc.BackScorePanel->find("panel") : nullptr;
  if (!holder) return;
  if (!tc.form().reviveOfferIsChild) {
    if (tc.reviveDIePrevab) tc.world().instantiate(*tc.reviveDIePrevab, holder).setActive(true);
    return;
  }
  GameObject* offer = holder->find("revive");
  if (!offer) return;
  if (reviveButton* button = offer->getComponent<reviveButton>()) button->duration = button->initDur;
  offer->setActive(true);
}

void RunFall::showBackScore(RunController& tc) {
  widgets::place(tc.BackScorePanel, {320.0f, -673.28f}, {640.0f, 152.36f});
  widgets::show(tc.BackScorePanel, true);
}

}  // namespace tb
