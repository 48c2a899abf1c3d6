/*
 * Simulates a particle effect: particles are emitted inside a sphere, aged at every step and moved
 * only when their list is read. play, stop and pause set flags; simulate logs the step, ages and
 * removes particles, then emits new ones through runEmission and spawn. particles() replays the
 * logged steps through catchUp. particles_ and moved_ run in parallel, so whatever adds, removes
 * or shifts entries in one must do the same in the other.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/presentation.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace tb {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 0.05f;  // keeps a zero duration from spinning the cycle loop
constexpr int kMostCyclesPerStep = 1000;
}  // namespace

void ParticleSystem::reflect(Reflector<ParticleSystem>& r) {
  r.field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .property("isEmitting", [](const ParticleSystem& p) { return p.isEmitting(); })
      .property("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
      .property("burstCount", [](const ParticleSystem& p) { return p.bursts.empty() ? 0 : p.bursts[0].count; })
      .op("play", &ParticleSystem::play)
      .op("stop", &ParticleSystem::stop)
      .op("pause", &ParticleSystem::pause)
      .op("clear", &ParticleSystem::clear)
      .op("emit", &ParticleSystem::emit);
}

void ParticleSystem::awake() {
  const Vec3 p = transform().position();
  // Uses the exact bits of the position, so the slightest difference in place gives another
  // sequence; systems that share all five words draw the same one.
  seed_ = {static_cast<std::uint32_t>(randomSeed), static_cast<std::uint32_t>(world().time().frameCount),
           std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(p.z)};
  seeded_ = true;
  engine_.reset();
  shown_ = isShown(world());
}

std::mt19937& ParticleSystem::engine() {
  if (!engine_) {
    if (seeded_) {
      std::seed_seq seq(seed_.begin(), seed_.end());
      engine_.emplace(seq);
    } else {
      engine_.emplace(5489u);  // the generator's own default, for a system that never woke
    }
  }
  return *engine_;
}

void ParticleSystem::onEnable() {
  if (playOnAwake) {
    // Lifts a pause too: play on a paused system would only resume it instead of starting a new
    // cycle.
    stop(true);
    play();
  }
}

void ParticleSystem::onDisable() { stop(true); }

void ParticleSystem::lateUpdate() {
  if (shown_) simulate(Component::time().deltaTime);
}

void ParticleSystem::play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0;
}

// simulate checks only paused_, not playing_, so particles left alive here go on ageing until they
// expire.
void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  paused_ = false;
  emitting_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::pause() {
  // An idle system refuses the pause, or the next play would merely lift it and start nothing.
  if (playing_ || particleCount() > 0) paused_ = true;
}

void ParticleSystem::clear() {
  particles_.clear();
  moved_.clear();
  head_ = 0;
  steps_.clear();
  // Keeps stepsFrom_ + steps_.size() equal to stepCount_, which the indexing in catchUp relies on.
  stepsFrom_ = stepCount_;
}

const std::vector<Particle>& ParticleSystem::particles() const {
  cutFront();
  catchUp();
  return particles_;
}

void ParticleSystem::cutFront() const {
  if (head_ == 0) return;
  particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(head_));
  moved_.erase(moved_.begin(), moved_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
}

void ParticleSystem::catchUp() const {
  for (std::size_t i = head_; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    for (std::uint64_t k = moved_[i]; k < stepCount_; ++k) {
      // Step numbers count from the system's start, the list from stepsFrom_: with stepsFrom_ at
      // 100, a particle moved up to 103 starts at steps_[3].
      const Step& step = steps_[static_cast<std::size_t>(k - stepsFrom_)];
      // Velocity changes first and the new one moves the particle: with gravityModifier 1 and a
      // step of 0.1 s, a particle at rest gains -0.981 and sinks 0.0981.
      p.velocity += Vec3(0.0f, step.gravity, 0.0f);
      p.position += p.velocity * step.seconds;
    }
    moved_[i] = stepCount_;
  }
}

void ParticleSystem::emit(int count) { spawn(count); }

void ParticleSystem::setBurstCount(int index, int count) {
  if (index < 0) return;
  if (bursts.size() <= static_cast<std::size_t>(index)) bursts.resize(static_cast<std::size_t>(index) + 1);
  bursts[static_cast<std::size_t>(index)].count = std::max(count, 0);
}

void ParticleSystem::simulate(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (paused_ || !(seconds > 0.0f)) return;
  ++stepCount_;
  if (particleCount() == 0) {
    steps_.clear();  // nobody to move
    stepsFrom_ = stepCount_;
  } else {
    // Gravity is stored as it is now, so a later change of gravityModifier does not alter steps
    // still to be replayed.
    steps_.push_back({seconds, -kGravity * gravityModifier * seconds});
  }
  const std::size_t n = particles_.size();
  std::size_t firstExpired = n, expired = 0, lastExpired = 0;
  for (std::size_t i = head_; i < n; ++i) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      if (firstExpired == n) firstExpired = i;
      lastExpired = i;
      ++expired;
    }
  }
  // When the expired ones form one unbroken run from head_, moving head_ is enough; otherwise, as
  // can happen when lifetimes differ, the gaps must be closed.
  if (expired > 0 && firstExpired == head_ && lastExpired - firstExpired + 1 == expired)
    head_ += expired;  // all at the front
  else if (expired > 0)
    dropExpired(firstExpired);
  if (head_ > 0 && head_ * 2 >= particles_.size()) cutFront();
  forgetOldSteps();
  // Emission comes after removal, so expired particles have already made room under maxParticles,
  // and new ones neither age nor move in the step that makes them.
  if (emitting_) runEmission(seconds);
  if (!emitting_ && particleCount() == 0) playing_ = false;
}

// The survivors keep their order. Particles mostly expire oldest first, from the front, so the
// rest moves down in long runs, each copied at once rather than one particle at a time.
void ParticleSystem::dropExpired(std::size_t first) {
  auto expired = [this](std::size_t i) { return particles_[i].age >= particles_[i].lifetime; };
  const std::size_t n = particles_.size();
  std::size_t out = first;
  for (std::size_t run = first; run < n;) {
    while (run < n && expired(run)) ++run;
    std::size_t runEnd = run;
    while (runEnd < n && !expired(runEnd)) ++runEnd;
    // With 2, 3 and 6 expired of 8, entries 4 and 5 go to 2 and 3, then 7 goes to 4, leaving 5.
    // The target starts before the source, so std::copy may overlap.
    std::copy(particles_.begin() + static_cast<std::ptrdiff_t>(run),
              particles_.begin() + static_cast<std::ptrdiff_t>(runEnd),
              particles_.begin() + static_cast<std::ptrdiff_t>(out));
    std::copy(moved_.begin() + static_cast<std::ptrdiff_t>(run), moved_.begin() + static_cast<std::ptrdiff_t>(runEnd),
              moved_.begin() + static_cast<std::ptrdiff_t>(out));
    out += runEnd - run;
    run = runEnd;
  }
  particles_.resize(out);
  moved_.resize(out);
}

// The steps before the oldest particle's are needed no more (particles are kept in the order
// they came, so the first has been moved the least); they go once they are half the list.
void ParticleSystem::forgetOldSteps() {
  const std::uint64_t needed = head_ < moved_.size() ? moved_[head_] : stepCount_;
  const std::size_t unneeded = static_cast<std::size_t>(needed - stepsFrom_);
  if (unneeded == 0 || unneeded * 2 < steps_.size()) return;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(unneeded));
  stepsFrom_ = needed;
}

void ParticleSystem::runEmission(float seconds) {
  const float cycle = std::max(duration, kShortestCycle);
  float remaining = seconds;
  for (int guard = 0; emitting_ && remaining > 0.0f && guard < kMostCyclesPerStep; ++guard) {
    // Cuts the step at the cycle's end: 0.3 s starting at 0.9 of a 1 s loop runs as 0.1 and then
    // 0.2 of the next cycle.
    const float span = std::min(remaining, cycle - cycleTime_);
    // Half-open windows: consecutive steps see each burst exactly once, the one at 0 included.
    for (const ParticleBurst& b : bursts)
      if (b.time >= cycleTime_ && b.time < cycleTime_ + span) spawn(b.count);
    emitDebt_ += static_cast<double>(std::max(rateOverTime, 0.0f)) * span;
    // At 10 per second and steps of 0.016 s the debt grows by 0.16: the seventh step reaches 1.12,
    // emits one and keeps 0.12. The small addend lets a sum that rounding left just below a whole
    // number count as that number.
    const double whole = std::floor(emitDebt_ + 1e-6);
    emitDebt_ -= whole;
    spawn(static_cast<int>(whole));
    cycleTime_ += span;
    remaining -= span;
    if (cycleTime_ >= cycle) {
      if (looping)
        cycleTime_ = 0.0f;
      else {
        cycleTime_ = cycle;
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::spawn(int count) {
  if (!shown_) return;
  // Particles over the cap are dropped, not owed to a later step.
  count = std::min(count, maxParticles - particleCount());
  if (count <= 0) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  const Vec3 origin = transform().position();
  std::mt19937& random = engine();
  for (int i = 0; i < count; ++i) {
    // Three normal draws give a direction with no favoured side; one too short to divide by
    // becomes straight up.
    Vec3 dir(normal(random), normal(random), normal(random));
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec3(0.0f, 1.0f, 0.0f);
    Particle p;
    // The cube root spreads particles evenly through the ball: half the radius holds an eighth of
    // the volume, and the cube root of 0.125 is 0.5.
    p.position = origin + dir * (std::max(shapeRadius, 0.0f) * std::cbrt(unit(random)));
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(startLifetime, 0.0f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
    moved_.push_back(stepCount_);
  }
}

}  // namespace tb
