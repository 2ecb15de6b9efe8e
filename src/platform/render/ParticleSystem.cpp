/*
 * Simulates particles on the CPU and writes them out for the frame. Each LateUpdate ages and moves
 * the live particles, then emits what fell due in the elapsed stretch of the cycle, and last
 * checks whether the stop action can run. Play and Stop mostly set flags in the shared state,
 * which Simulate acts on later. World-space particles take the transform when born, local ones
 * when they are appended to the frame.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A looping system shorter than this would spin the emission loop for nothing.
constexpr float kShortestDuration = 0.001f;
// Bounds the catch-up work of one step; time left over after that many cycles is dropped.
constexpr int kMostPassesPerStep = 64;

// Length of the longest transformed axis: a scale of (1, 2, 3) gives 3.
float UniformScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                             glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

float ParticleRange::Sample() const {
  return isRandom() ? Random::Range(min, max) : min;
}

Color ParticleColor::Sample() const {
  return randomBetween ? Color::Lerp(color, color2, Random::value()) : color;
}

glm::mat4 ParticleSystem::LocalToWorld() const {
  const Transform* t = transform();
  return t ? t->localToWorldMatrix().m : glm::mat4(1.0f);
}

// Visits this system first, then those found from each direct child. Searching from the children
// keeps this object out of the search.
template <typename Action>
void ParticleSystem::ForEachSystem(bool withChildren, Action action) {
  action(*this);
  if (!withChildren || !gameObject()) return;
  const Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    for (ParticleSystem* child :
         t->GetChild(i)->gameObject()->GetComponentsInChildren<ParticleSystem>())
      action(*child);
}

// Rewinds the clock and flags but leaves live particles alone; OnEnable clears them itself.
void ParticleSystem::Restart() {
  State& s = state_.value;
  s.time = 0.0f;
  s.rateCarry = 0.0f;
  s.playing = true;
  s.finished = false;
  s.stopActionDue = false;
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    // A system still emitting keeps its time; one that has finished, even with particles left,
    // starts over.
    if (!system.state_.value.playing || system.state_.value.finished) system.Restart();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& system) {
    State& s = system.state_.value;
    // Due only if there was something to stop, so stopping an idle system triggers no action.
    // Simulate runs it once the last particle is gone.
    if (s.playing || !s.particles.empty()) s.stopActionDue = true;
    s.playing = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.particles.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren,
                [](ParticleSystem& system) { system.state_.value.particles.clear(); });
}

// Works whether or not the system is playing, and ignores the emission switch; the particle limit
// still applies.
void ParticleSystem::Emit(int count) {
  EmitNow(count, LocalToWorld());
}

void ParticleSystem::EmitNow(int count, const glm::mat4& localToWorld) {
  std::vector<Particle>& particles = state_.value.particles;
  // Fills only the free room: with a limit of 100 and 95 alive, a request for 20 gives 5.
  count = std::min(count, std::max(main.maxParticles, 0) - static_cast<int>(particles.size()));
  if (count <= 0) return;
  const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
  // World-space sizes take the scale now; local ones get it in AppendTo, so it is not applied
  // twice.
  const float scale = world ? UniformScale(localToWorld) : 1.0f;
  const float cosSpread = std::cos(glm::radians(std::clamp(shape.angle, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (shape.enabled && shape.shapeType == ParticleSystemShapeType::Sphere) {
      direction = ToGlm(Random::onUnitSphere());
      // The cube root spreads points evenly through the ball's volume; a plain random radius would
      // crowd the centre.
      position = direction * (shape.radius * std::cbrt(Random::value()));
    } else if (shape.enabled) {
      // Uniform over the cap of directions within the spread, from a uniform point of the disc.
      const float cosTheta = 1.0f - Random::value() * (1.0f - cosSpread);
      // Rounding can push the difference just below zero, which would make the root not a number.
      const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
      const float phi = Random::Range(0.0f, glm::two_pi<float>());
      direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
      // The square root does the same for the disc's area.
      const float r = shape.radius * std::sqrt(Random::value());
      const float a = Random::Range(0.0f, glm::two_pi<float>());
      position = {r * std::cos(a), r * std::sin(a), 0.0f};
    }
    Particle p;
    // AppendTo divides by the lifetime, so it must not be zero.
    p.lifetime = std::max(main.startLifetime.Sample(), 1e-4f);
    const float speed = main.startSpeed.Sample();
    p.size = main.startSize.Sample() * scale;
    p.color = ToGlm(main.startColor.Sample());
    if (world) {
      p.position = glm::vec3(localToWorld * glm::vec4(position, 1.0f));
      // The zero w leaves out the translation, but rotation and scale do affect the velocity.
      p.velocity = glm::vec3(localToWorld * glm::vec4(direction * speed, 0.0f));
    } else {
      p.position = position;
      p.velocity = direction * speed;
    }
    particles.push_back(p);
  }
}

// Emits what falls between two times of one cycle. The fraction of a particle left by the rate is
// carried over: at 10 per second and steps of 0.016 s, the seventh step reaches 1.12, emits one
// and keeps 0.12.
void ParticleSystem::EmitDue(float from, float to, const glm::mat4& localToWorld) {
  if (!emission.enabled) return;
  const bool toEnd = to >= main.duration;
  int count = 0;
  state_.value.rateCarry += std::max(emission.rateOverTime, 0.0f) * (to - from);
  const float whole = std::floor(state_.value.rateCarry);
  state_.value.rateCarry -= whole;
  count += static_cast<int>(whole);
  for (const Burst& burst : emission.bursts) {
    for (int cycle = 0; cycle < std::max(burst.cycles, 1); ++cycle) {
      const float at =
          burst.time + static_cast<float>(cycle) * std::max(burst.repeatInterval, 0.0f);
      // The end is left out so that a burst on the border of two steps fires once. The last step
      // of a cycle includes it, since the clock then wraps or stops and no later step would catch
      // it.
      if (at >= from && (at < to || (toEnd && at <= to))) count += std::max(burst.count, 0);
    }
  }
  EmitNow(count, localToWorld);
}

void ParticleSystem::Simulate(float deltaTime) {
  State& s = state_.value;
  // A negative step counts as zero, so time never runs backwards.
  const float dt = std::max(deltaTime * main.simulationSpeed, 0.0f);
  const glm::mat4 localToWorld = LocalToWorld();

  glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local &&
      main.gravityModifier != 0.0f) {
    const glm::mat3 basis(localToWorld);
    // Local velocities are later turned by the transform, so gravity is turned back first and
    // still points down in the world. A flattened transform has no inverse; gravity is then left
    // out.
    gravity = std::abs(glm::determinant(basis)) > 1e-12f ? glm::inverse(basis) * gravity
                                                         : glm::vec3(0.0f);
  }
  for (std::size_t i = 0; i < s.particles.size();) {
    Particle& p = s.particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which avoids shifting the rest. The index stays put so
      // that the moved one is updated too; the order of particles is not kept.
      p = s.particles.back();
      s.particles.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission comes after the update, so new particles begin at age 0 and first move in the next
  // step.
  if (s.playing && !s.finished && dt > 0.0f) {
    const float duration = std::max(main.duration, kShortestDuration);
    float remaining = dt;
    for (int pass = 0; remaining > 0.0f && pass < kMostPassesPerStep; ++pass) {
      // A step may cross the end of a cycle: at time 0.9 of 1.0, a looping step of 0.3 covers 0.9
      // to 1.0, then 0 to 0.2.
      const float end = std::min(s.time + remaining, duration);
      remaining -= end - s.time;
      EmitDue(s.time, end, localToWorld);
      s.time = end;
      if (end < duration) break;
      if (!main.loop) {
        s.finished = true;
        break;
      }
      s.time = 0.0f;
    }
  }
  // A finished system still counts as playing until its last particle dies.
  if (s.playing && s.finished && s.particles.empty()) {
    s.playing = false;
    s.stopActionDue = true;
  }
  if (s.stopActionDue && !s.playing && s.particles.empty()) {
    // Cleared before the action, which may disable or destroy this object, so one stop runs it
    // once.
    s.stopActionDue = false;
    RunStopAction();
  }
}

void ParticleSystem::RunStopAction() {
  if (!gameObject()) return;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(gameObject());
      break;
  }
}

void ParticleSystem::AppendTo(std::vector<FrameParticle>& out) const {
  const std::vector<Particle>& particles = state_.value.particles;
  if (particles.empty()) return;
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::mat4 localToWorld = LocalToWorld();
  const float scale = local ? UniformScale(localToWorld) : 1.0f;
  const int layer = gameObject() ? gameObject()->layer() : 0;
  const float shrinkFrom = std::clamp(sizeOverLifetime.shrinkFrom, 0.0f, 1.0f);
  for (const Particle& p : particles) {
    const float life = p.age / p.lifetime;
    FrameParticle frameParticle;
    frameParticle.position =
        local ? glm::vec3(localToWorld * glm::vec4(p.position, 1.0f)) : p.position;
    frameParticle.color = p.color;
    if (colorOverLifetime.enabled)
      frameParticle.color *= ToGlm(colorOverLifetime.color.Evaluate(life));
    float size = p.size * scale;
    if (sizeOverLifetime.enabled && life > shrinkFrom)
      size *= 1.0f + (sizeOverLifetime.endSize - 1.0f) * (life - shrinkFrom) / (1.0f - shrinkFrom);
    frameParticle.size = size;
    frameParticle.layer = layer;
    out.push_back(frameParticle);
  }
}

void ParticleSystem::OnEnable() {
  EnabledList<ParticleSystem>::Add(this);
  // Without this flag the system stays idle after enabling until Play is called.
  if (main.playOnAwake) {
    state_.value.particles.clear();
    Restart();
  }
}

void ParticleSystem::OnDisable() {
  EnabledList<ParticleSystem>::Remove(this);
  State& s = state_.value;
  s.particles.clear();
  s.playing = false;
  // Disabling drops a pending stop action instead of running it on the next enable.
  s.stopActionDue = false;
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::deltaTime());
}

}  // namespace engine
