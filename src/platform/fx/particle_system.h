#pragma once
// A particle effect that simulates its own particles (world-space positions, velocities, ages),
// so the renderer draws them as billboards and tests can count them. It advances in lateUpdate
// by the scaled frame time, after game components have set its rates in their update.
//
// Each system draws from a generator of its own, seeded from `randomSeed` and the place and
// frame it wakes at: deterministic for a scenario, and cosmetic draws never shift the game's
// own random sequence. In a world nobody watches (see Presentation) they hold no particles.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Vec4 color{1.0f};
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;
};

class ParticleSystem : public Behaviour<ParticleSystem> {
 public:
  static constexpr std::string_view kTypeName = "ParticleSystem";
  static void reflect(Reflector<ParticleSystem>& r);

  // Main module.
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the object becomes active
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Vec4 startColor{1.0f};
  float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
  int maxParticles = 1000;
  // Emission.
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // Shape: particles start inside a sphere of this radius and fly outwards from its centre.
  float shapeRadius = 1.0f;
  int randomSeed = 0;

  void play();                    // restarts a stopped system, resumes a paused one, does nothing while playing
  void stop(bool clear = false);  // stops emitting; live particles fade out unless cleared
  void pause();
  void clear();
  void emit(int count);  // at once, playing or not
  // The count of a burst (the first one is the burst at the start of each cycle); adds bursts
  // at time 0 up to `index` when missing.
  void setBurstCount(int index, int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_; }
  bool isAlive() const { return emitting_ || particleCount() > 0; }
  int particleCount() const { return static_cast<int>(particles_.size() - head_); }
  // Brings every particle's motion up to date first (see moved_).
  const std::vector<Particle>& particles() const;
  float cycleTime() const { return cycleTime_; }  // seconds into the current cycle

  // Advances the effect by `seconds`; lateUpdate calls it with the frame time.
  void simulate(float seconds);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void spawn(int count);
  void runEmission(float seconds);
  // Takes out the expired particles, the first of them at `first`.
  void dropExpired(std::size_t first);
  void forgetOldSteps();
  void cutFront() const;
  // Applies to each particle the steps it has not been moved by yet.
  void catchUp() const;

  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  double emitDebt_ = 0.0;  // fractional particles owed by the rate
  // Ages are kept up to date at every step (they decide when a particle goes), but the motion
  // only when someone looks: a particle's position and velocity are as of the step moved_ gives
  // for it, and the steps since are kept in steps_ (the oldest particle's first). Catching up
  // does each step's sums in the order simulate would have done them, so the numbers are the
  // same; a particle that goes before anyone looks is never moved at all.
  struct Step {
    float seconds;
    float gravity;  // the change of vertical velocity
  };
  mutable std::vector<Particle> particles_;  // the live ones from head_ on
  // Particles expire oldest first, at the front: they are only counted off there, and the front
  // is cut away once it is the larger part (or when someone reads the particles).
  mutable std::size_t head_ = 0;
  mutable std::vector<std::uint64_t> moved_;  // per particle: the steps applied to its motion
  mutable std::vector<Step> steps_;           // the steps from stepsFrom_ on
  mutable std::uint64_t stepsFrom_ = 0;
  std::uint64_t stepCount_ = 0;  // steps simulated since the system was made
  // The generator is seeded at the first particle, from what awake saw: most systems never emit,
  // and seeding a fresh one costs more than a frame of the rest.
  std::mt19937& engine();
  std::array<std::uint32_t, 5> seed_{};
  bool seeded_ = false;  // awake has chosen seed_
  bool shown_ = true;    // the world is watched: awake asks
  std::optional<std::mt19937> engine_;
};

}  // namespace tb
