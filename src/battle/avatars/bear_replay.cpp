/*
 * Turns one frame's BearFlags into animator parameters and particle effects for a bear someone
 * else drives. bind() must come first: it looks up the animator and foot effects that apply() then
 * uses every frame. The fall's once-flag and timer are kept between frames, so each bear needs its
 * own BearReplay.
 */
#include "battle/avatars/bear_replay.h"

#include "platform/core/game_object.h"

namespace tb {

namespace {

constexpr const char* kDustL = "Armature/Bone.Main/LowerLeg.Control.L/dustL";
constexpr const char* kDustR = "Armature/Bone.Main/LowerLeg.Control.R/dustL";
constexpr const char* kFireL = "Armature/Bone.Main/LowerLeg.Control.L/FireEffect";
constexpr const char* kFireR = "Armature/Bone.Main/LowerLeg.Control.R/FireEffect";

Ref<ParticleSystem> effectAt(GameObject& bear, const char* path) {
  GameObject* o = bear.find(path);
  // A missing object or component gives an empty Ref, which play(), stop() and step() skip, so a
  // bear without an effect still animates.
  return Ref<ParticleSystem>(o ? o->getComponent<ParticleSystem>() : nullptr);
}

// An exact test: a streamed 0.5 counts as off. `tired` doesn't pass through here because apply()
// uses it as a weight.
bool on(float flag) { return flag == 1.0f; }

void play(const Ref<ParticleSystem>& p) {
  if (ParticleSystem* s = p.live()) s->play();
}
void stop(const Ref<ParticleSystem>& p) {
  if (ParticleSystem* s = p.live()) s->stop();
}

}  // namespace

void BearReplay::bind(GameObject& bear) {
  anim = Ref<Animator>(bear.getComponent<Animator>());
  runLeftParticle = effectAt(bear, kDustL);
  runRightParticle = effectAt(bear, kDustR);
  fireLeftParticle = effectAt(bear, kFireL);
  fireRightParticle = effectAt(bear, kFireR);
  stop(fireLeftParticle);
  stop(fireRightParticle);
}

void BearReplay::step(Ref<ParticleSystem>& dust, float rate, const char* trigger) {
  if (ParticleSystem* s = dust.live()) {
    s->rateOverTime = rate;
    s->play();
  }
  if (Animator* a = anim.live()) a->setTrigger(trigger);
}

void BearReplay::apply(const BearFlags& f, float dt, DustRates dust) {
  Animator* a = anim.live();
  // Without a live animator the whole frame is dropped, dust and fall timer included.
  if (!a) return;
  a->setLayerWeight(1, f.tired > 0.0f ? f.tired : 0.0f);
  a->setBool("Sit", on(f.sit));
  a->setBool("diepose", on(f.diePos));
  a->setBool("getup", on(f.getUp));
  a->setBool("ready", on(f.ready));
  if (on(f.idle)) a->rebind();

  // A speed of exactly 20 already takes the fast rate.
  const float rate = f.speed < 20.0f ? dust.slow : dust.fast;
  // The model's right foot steps on the animator's "Left" move, as the local bear's does.
  if (on(f.right)) step(runRightParticle, rate, "Left");
  if (on(f.left)) step(runLeftParticle, rate, "Right");
  if (on(f.breek)) a->setTrigger("Break");

  if (on(f.die)) {
    if (!dieExeOnce_) {
      dieExeOnce_ = true;
      a->setBool("Die", true);
    }
    dieTimer_ += dt;
    dieDestroy_ = dieTimer_ > 0.5f && dieTimer_ < 3.0f;
    if (dieTimer_ >= 3.0f) dieTimer_ = 0.0f;
  } else {
    dieExeOnce_ = false;
    a->setBool("Die", false);
  }

  // The run leaves rateOverTime alone, so its dust keeps the rate the last step() set.
  if (on(f.run)) {
    play(runLeftParticle);
    play(runRightParticle);
  }
  a->setBool("Run", on(f.run));
  if (on(f.supersonic)) {
    play(runLeftParticle);
    play(runRightParticle);
    play(fireLeftParticle);
    play(fireRightParticle);
  } else {
    stop(fireLeftParticle);
    stop(fireRightParticle);
  }
}

}  // namespace tb
