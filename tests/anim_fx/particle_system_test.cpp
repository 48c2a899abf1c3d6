/*
 * Checks particle systems by stepping a world frame by frame and comparing particle counts, play
 * state and motion with values worked out from rate, lifetime and duration. Frame counts are
 * picked to land just before and just after a boundary, such as 29 and 31 frames around half a
 * second. Motion is compared exactly, against sums repeated by hand or against a twin system, so
 * the order of the arithmetic matters. The last test builds its own worlds, because whether
 * particles exist at all depends on the Presentation a world provides.
 */
#include "platform/fx/particle_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "anim_fx/anim_fx_support.h"
#include "platform/core/presentation.h"

namespace tb::test {
namespace {

class ParticleTest : public WorldTest {
 protected:
  // The system is already playing when it is returned, before rate and lifetime are set. Tests
  // that need another duration or a clean first cycle therefore stop it, set it up and play it
  // again. Every system stands at the same spot, which the twin comparisons rely on.
  ParticleSystem& make(float rate, float lifetime = 5.0f) {
    GameObject& o = world.createObject("Dust");
    o.transform().setPosition({3.0f, 1.25f, 40.0f});
    ParticleSystem& p = o.addComponent<ParticleSystem>();
    p.rateOverTime = rate;
    p.startLifetime = lifetime;
    return p;
  }
};

TEST_F(ParticleTest, RateOverOneSecondAtSixtyFramesPerSecond) {
  for (float rate : {5.0f, 20.0f, 50.0f, 100.0f, 150.0f}) {
    ParticleSystem& p = make(rate);
    ASSERT_TRUE(p.isPlaying()) << "plays on awake";
    // At 5 per second a frame earns only 0.083 of a particle, so fractions must add up across
    // frames. The 5 s lifetime keeps all of them alive for the count.
    frames(60);
    EXPECT_NEAR(p.particleCount(), rate, 1.0) << rate << " per second";
    world.destroy(p.gameObject());
  }
}

TEST_F(ParticleTest, RateChangesTakeEffectAtOnceAndLifetimeEndsParticles) {
  ParticleSystem& p = make(100.0f, 0.5f);
  frames(60);
  EXPECT_NEAR(p.particleCount(), 50, 1) << "only the last half second lives";
  p.rateOverTime = 0.0f;
  // 31 frames are 0.517 s, just past the 0.5 s lifetime of the youngest particle.
  frames(31);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_TRUE(p.isPlaying()) << "still playing, at a rate of 0";
}

TEST_F(ParticleTest, BurstsAtTheStartOfEveryCycle) {
  ParticleSystem& p = make(0.0f, 10.0f);
  p.stop(true);
  p.duration = 0.5f;
  p.setBurstCount(0, 7);
  p.play();
  frames(1);
  EXPECT_EQ(p.particleCount(), 7) << "the first burst comes with the first frame";
  // 29 frames in all are 0.483 s, still inside the first 0.5 s cycle; the next two reach 0.517 s
  // and so the second burst. The 10 s lifetime keeps the first burst in the count.
  frames(28);
  EXPECT_EQ(p.particleCount(), 7);
  frames(2);
  EXPECT_EQ(p.particleCount(), 14) << "a looping system bursts again each cycle";

  p.play();
  // A restarted cycle would burst again here and give 21.
  frames(1);
  EXPECT_EQ(p.particleCount(), 14) << "play while playing does not restart the cycle";
}

TEST_F(ParticleTest, ANonLoopingSystemEmitsForItsDurationThenEnds) {
  ParticleSystem& p = make(60.0f, 0.25f);
  p.stop(true);
  p.looping = false;
  p.duration = 0.5f;
  p.play();
  frames(29);
  EXPECT_TRUE(p.isEmitting());
  frames(2);
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying()) << "while its particles live";
  // 20 frames are 0.333 s, longer than the 0.25 s lifetime, so the last particle is gone and only
  // then does isPlaying turn false.
  frames(20);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
  p.play();
  EXPECT_TRUE(p.isEmitting()) << "a finished system plays again";
}

TEST_F(ParticleTest, StopEndsEmittingAndClearsOnlyWhenAsked) {
  ParticleSystem& p = make(50.0f, 1.0f);
  frames(30);
  const int live = p.particleCount();
  ASSERT_GT(live, 20);
  p.stop();
  // An explicit stop ends isPlaying at once though particles still live, unlike a system that has
  // run out its duration.
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
  frames(1);
  EXPECT_LE(p.particleCount(), live) << "no new particles";
  EXPECT_GT(p.particleCount(), 0) << "the live ones fade out";
  frames(61);
  EXPECT_EQ(p.particleCount(), 0);

  p.play();
  frames(30);
  p.stop(true);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesEverything) {
  ParticleSystem& p = make(50.0f);
  frames(10);
  const int live = p.particleCount();
  const Vec3 where = p.particles().front().position;
  p.pause();
  EXPECT_FALSE(p.isPlaying());
  frames(30);
  EXPECT_EQ(p.particleCount(), live);
  EXPECT_EQ(p.particles().front().position, where);
  // By the rate, ten frames come to 8.33 particles and an eleventh to 9.17, so a fraction kept
  // through the pause is enough for a new one.
  p.play();
  frames(1);
  EXPECT_GT(p.particleCount(), live) << "play resumes a paused system";
}

TEST_F(ParticleTest, EmitMaxParticlesAndMotion) {
  ParticleSystem& p = make(0.0f, 2.0f);
  p.stop();
  p.maxParticles = 12;
  p.shapeRadius = 0.5f;
  p.startSpeed = 2.0f;
  p.gravityModifier = 1.0f;
  p.emit(8);
  EXPECT_EQ(p.particleCount(), 8) << "emits without playing";
  p.emit(8);
  EXPECT_EQ(p.particleCount(), 12) << "capped";
  const Vec3 origin = p.transform().position();
  // No frame has run since the emits, so these are still the starting positions.
  for (const Particle& q : p.particles()) EXPECT_LE(glm::length(q.position - origin), 0.5f + 1e-4f);
  // A copy, because the frames below change the particle in place. Six of them make the 0.1 s of
  // age expected.
  const Particle before = p.particles().front();
  frames(6);
  const Particle& after = p.particles().front();
  EXPECT_NEAR(after.age, 0.1f, 1e-4);
  EXPECT_LT(after.velocity.y, before.velocity.y) << "gravity pulls down";
  EXPECT_NE(after.position, before.position);
}

// Expired particles go wherever they sit; the others keep their order and every value, as if
// each had been aged and moved on its own and the expired ones then taken out.
TEST_F(ParticleTest, ExpiredParticlesGoFromAnywhereAndTheRestKeepTheirOrder) {
  // S: outlived by one step, L: lives on.
  for (const std::string pattern : {"", "LLLL", "SSSS", "SSLL", "LLSS", "LSLS", "SLLS", "LSSL", "SLSSLLSL"}) {
    ParticleSystem& p = make(0.0f);
    p.stop();
    p.gravityModifier = 1.0f;
    p.startSpeed = 3.0f;
    for (char kind : pattern) {
      // The lifetime is set before each emit, so one system holds both kinds: the 0.1 s step
      // outlives 0.05 s but not 5 s.
      p.startLifetime = kind == 'S' ? 0.05f : 5.0f;
      p.emit(1);
    }
    std::vector<Particle> expected;
    // Works on copies and repeats the system's sums in its order: age, then velocity, then
    // position from the new velocity. The comparison below is exact, so another order would fail
    // it. For "SLLS" the middle two remain, in order.
    for (Particle q : p.particles()) {
      q.age += 0.1f;
      q.velocity += Vec3(0.0f, -9.81f * p.gravityModifier * 0.1f, 0.0f);
      q.position += q.velocity * 0.1f;
      if (q.age < q.lifetime) expected.push_back(q);
    }
    p.simulate(0.1f);
    ASSERT_EQ(p.particleCount(), static_cast<int>(expected.size())) << pattern;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(p.particles()[i].position, expected[i].position) << pattern << " #" << i;
      EXPECT_EQ(p.particles()[i].velocity, expected[i].velocity) << pattern << " #" << i;
      EXPECT_EQ(p.particles()[i].age, expected[i].age) << pattern << " #" << i;
    }
    world.destroy(p.gameObject());
  }
}

// A system nobody reads for a while moves its particles when it is read, by the same sums in the
// same order as one read every frame: the same bits, through changing frame times and gravity,
// pauses, bursts, emits, expiries and a clear.
TEST_F(ParticleTest, MotionReadLateIsTheMotionOfEveryFrame) {
  ParticleSystem& watched = make(40.0f, 0.4f);
  ParticleSystem& unwatched = make(40.0f, 0.4f);  // the same seed and place: the same particles
  for (ParticleSystem* p : {&watched, &unwatched}) {
    p->startSpeed = 2.0f;
    p->setBurstCount(0, 6);
    p->duration = 0.5f;
  }
  // Reading both lists brings the unwatched system up to date, so call this only where the late
  // motion is meant to end. Bytes are compared rather than values, so even 0.0 and -0.0 differ.
  auto same = [&](const char* when) {
    const std::vector<Particle>& a = watched.particles();
    const std::vector<Particle>& b = unwatched.particles();
    ASSERT_EQ(a.size(), b.size()) << when;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(Particle)), 0) << when << " #" << i;
    }
  };
  auto step = [&](float dt, int n) {
    for (int i = 0; i < n; ++i) {
      // Only the watched system has its particles read each frame; the other is asked just for its
      // count.
      world.step(dt);
      (void)watched.particles();
      ASSERT_EQ(unwatched.particleCount(), watched.particleCount()) << "expired ones are counted off at once";
    }
  };
  step(kFrame, 20);
  same("after steady frames");
  for (ParticleSystem* p : {&watched, &unwatched}) p->gravityModifier = 1.5f;
  step(1.0f / 30.0f, 7);
  // Two frame lengths pass between reads, so the late motion has to apply each frame with its own
  // length; a single step over the total time would not be the same sum.
  step(1.0f / 144.0f, 11);
  same("after uneven frames with gravity");
  for (ParticleSystem* p : {&watched, &unwatched}) p->pause();
  step(kFrame, 5);
  for (ParticleSystem* p : {&watched, &unwatched}) {
    p->play();
    p->emit(4);
    p->gravityModifier = -0.5f;
  }
  step(kFrame, 30);  // the first particles have long gone
  same("after a pause, emits and expiries");
  for (ParticleSystem* p : {&watched, &unwatched}) p->clear();
  step(kFrame, 9);
  same("after a clear");
  // Guards the comparison above, which two empty lists would also pass.
  EXPECT_GT(watched.particleCount(), 0);

  // And the sums themselves: one particle, moved by hand.
  ParticleSystem& one = make(0.0f, 10.0f);
  one.stop();
  one.startSpeed = 3.0f;
  one.emit(1);
  Particle expected = one.particles().front();
  // Hides the fixture's frames() within this test. Each step pairs its own length with its own
  // gravity, including none and an upward pull.
  const float frames[] = {kFrame, 1.0f / 30.0f, 1.0f / 144.0f, kFrame};
  const float gravities[] = {1.0f, 0.0f, -2.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    one.gravityModifier = gravities[i];
    one.simulate(frames[i]);
    expected.age += frames[i];
    expected.velocity += Vec3(0.0f, -9.81f * gravities[i] * frames[i], 0.0f);
    expected.position += expected.velocity * frames[i];
  }
  EXPECT_EQ(std::memcmp(&one.particles().front(), &expected, sizeof(Particle)), 0);
}

TEST_F(ParticleTest, TheSameSeedAndPlaceGiveTheSameParticles) {
  ParticleSystem& a = make(30.0f);
  ParticleSystem& b = make(30.0f);
  frames(20);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  EXPECT_EQ(a.particles().back().position, b.particles().back().position);
  b.gameObject().transform().setPosition({0, 0, 0});
  ParticleSystem& c = make(30.0f);
  c.randomSeed = 9;
  // The component woke when it was added, before this seed was set, so it has to be woken again by
  // hand.
  c.awake();  // reseeds, as a copy made with that seed would
  c.emit(1);
  a.emit(1);
  EXPECT_NE(a.particles().back().velocity, c.particles().back().velocity);
}

TEST_F(ParticleTest, TemplateCopiesAreIndependent) {
  GameObject& effect = world.createTemplate("jumDust");
  ParticleSystem& original = effect.addComponent<ParticleSystem>();
  original.rateOverTime = 20.0f;
  original.setBurstCount(0, 3);
  ParticleSystem& copy =
      *world.instantiate(effect, Vec3(0, 1.25f, 10), identityRotation()).getComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(copy.rateOverTime, 20.0f);
  EXPECT_TRUE(copy.isPlaying());
  copy.rateOverTime = 80.0f;
  copy.setBurstCount(0, 9);
  frames(30);
  // 80 per second for half a second plus the burst of 9 comes to about 49; the template's own 20
  // and 3 would give only 13.
  EXPECT_GT(copy.particleCount(), 40);
  EXPECT_EQ(original.particleCount(), 0) << "a template never plays";
  EXPECT_FALSE(original.isPlaying());
  EXPECT_FLOAT_EQ(original.rateOverTime, 20.0f);
  EXPECT_EQ(original.bursts[0].count, 3);
  ParticleSystem& second = *world.instantiate(effect).getComponent<ParticleSystem>();
  EXPECT_EQ(second.particleCount(), 0) << "a new copy starts empty";
}

TEST_F(ParticleTest, HidingClearsAndShowingPlaysAgain) {
  ParticleSystem& p = make(50.0f);
  p.setBurstCount(0, 5);
  frames(10);
  p.gameObject().setActive(false);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
  frames(5);
  p.gameObject().setActive(true);
  EXPECT_TRUE(p.isPlaying());
  frames(1);
  // The rate earns 0.83 of a particle in this frame, so just the burst counts. The 0.33 left over
  // from the ten frames before hiding would, if kept, make it 6.
  EXPECT_EQ(p.particleCount(), 5) << "a fresh start: the burst, and the first frame's share of the rate";
}

// A world nobody watches keeps its particle systems' state but no particles: nothing is drawn
// from them and the game never reads them back.
TEST(ParticlesUnwatched, OnlyAWorldSomebodyWatchesHoldsParticles) {
  struct Case {
    const char* name;
    std::optional<bool> shown;  // the Presentation the world provides, if any
    bool holdsParticles;
  };
  const Case cases[] = {
      {"no presentation given", std::nullopt, true},
      {"watched", true, true},
      {"watched by nobody", false, false},
  };
  for (const Case& c : cases) {
    World world;
    Presentation presentation;
    // Provided before the system is created, so the system finds it from the start. Without a
    // value the world gets no Presentation and must behave as a watched one.
    if (c.shown) {
      presentation.shown = *c.shown;
      world.provide<Presentation>(&presentation);
    }
    GameObject& o = world.createObject("Dust");
    ParticleSystem& p = o.addComponent<ParticleSystem>();
    p.rateOverTime = 50.0f;
    p.setBurstCount(0, 5);
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
    // Even an explicit emit must leave the unwatched world at 0 particles.
    p.emit(7);
    EXPECT_TRUE(p.isPlaying()) << c.name << ": play and stop work the same";
    if (c.holdsParticles)
      EXPECT_GT(p.particleCount(), 5) << c.name;
    else
      EXPECT_EQ(p.particleCount(), 0) << c.name;
    p.stop();
    EXPECT_FALSE(p.isEmitting()) << c.name;
  }
}

}  // namespace
}  // namespace tb::test
