#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/render/EnabledList.h"
#include "platform/render/FrameParticle.h"

namespace engine {

enum class ParticleSystemShapeType {
  Sphere,  // from inside a sphere of the shape's radius, outwards in every direction
  Cone,    // from a disc of the shape's radius, along +Z within the shape's angle
};

enum class ParticleSystemSimulationSpace {
  Local,  // particles move with the object
  World,  // particles stay where they were emitted
};

// What happens to the object once the system has stopped and its last particle is gone.
enum class ParticleSystemStopAction { None, Disable, Destroy };

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// A per-particle value: a constant (`min` alone), or drawn between `min` and `max` for each
// particle. Content authors {"min": 2} or {"min": 2, "max": 6}.
struct ParticleRange {
  float min = 0.0f;
  float max = std::numeric_limits<float>::quiet_NaN();  // not a number: the constant `min`

  ParticleRange() = default;
  ParticleRange(float constant) : min(constant) {}
  ParticleRange(float low, float high) : min(low), max(high) {}
  bool isRandom() const { return !std::isnan(max); }
  float Sample() const;
};

// A per-particle colour: a constant (`color`), or a random blend of `color` and `color2`.
// Assigning a plain colour makes it a constant, as game code does with main.startColor.
// Content authors {"color": [1, 0, 0]} or {"color": ..., "color2": ..., "randomBetween": true}.
struct ParticleColor {
  Color color = Color::white();
  Color color2 = Color::white();
  bool randomBetween = false;

  ParticleColor() = default;
  ParticleColor(const Color& constant) : color(constant), color2(constant) {}
  ParticleColor(const Color& a, const Color& b) : color(a), color2(b), randomBetween(true) {}
  Color Sample() const;
};

// CPU particles drawn as soft round sprites. A system plays for `main.duration` seconds
// (again and again when looping), emitting `emission.rateOverTime` particles a second plus
// its bursts; each particle lives for its start lifetime, moves at its start speed along the
// shape's direction, falls with gravity × `main.gravityModifier` and fades and shrinks towards
// the end of its life. It runs on scaled game time with the engine's Random.
class ParticleSystem final : public Component {
  ENGINE_COMPONENT(ParticleSystem)

  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    ParticleRange startLifetime = 5.0f;
    ParticleRange startSpeed = 5.0f;
    ParticleRange startSize = 1.0f;  // diameter, metres
    ParticleColor startColor;
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };
  struct Burst {
    float time = 0.0f;  // seconds into the duration
    int count = 30;
    int cycles = 1;
    float repeatInterval = 0.01f;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;  // off: every particle starts at the origin along +Z
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;  // the cone's spread from +Z, degrees
    float radius = 1.0f;
  };
  // Multiplies the start colour by the gradient over the particle's life (0 = born, 1 = gone).
  struct ColorOverLifetimeModule {
    bool enabled = true;
    Gradient color{{{Color::white(), 0.0f}}, {{1.0f, 0.0f}, {1.0f, 0.7f}, {0.0f, 1.0f}}};
  };
  // Full size until `shrinkFrom` of the life, then linearly to `endSize` (a factor) at its end.
  struct SizeOverLifetimeModule {
    bool enabled = true;
    float shrinkFrom = 0.7f;
    float endSize = 0.0f;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  // Starts emitting from the beginning of the duration (a running system goes on as it is).
  // With children, the systems of the active children play too.
  void Play(bool withChildren = true);
  // Stops emitting; the particles alive live out their lives unless told to clear.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every particle at once.
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the system by `deltaTime` seconds (the engine does this every frame).
  void Simulate(float deltaTime);

  // From Play until Stop, or until a system that does not loop has ended its duration and
  // its last particle is gone.
  bool isPlaying() const { return state_.value.playing; }
  // Playing and inside its duration.
  bool isEmitting() const { return state_.value.playing && !state_.value.finished; }
  bool isStopped() const { return !state_.value.playing && state_.value.particles.empty(); }
  int particleCount() const { return static_cast<int>(state_.value.particles.size()); }
  // Seconds into the current pass through the duration.
  float time() const { return state_.value.time; }

  // Adds the live particles to a frame, in world space.
  void AppendTo(std::vector<FrameParticle>& out) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class EnabledList<ParticleSystem>;

  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};
  };
  struct State {
    std::vector<Particle> particles;
    float time = 0.0f;
    float rateCarry = 0.0f;  // fraction of a particle owed by the rate
    bool playing = false;
    bool finished = false;  // a system that does not loop is past its duration
    bool stopActionDue = false;
  };

  template <typename Action>
  void ForEachSystem(bool withChildren, Action action);
  void Restart();
  void EmitNow(int count, const glm::mat4& localToWorld);
  void EmitDue(float from, float to, const glm::mat4& localToWorld);
  void RunStopAction();
  glm::mat4 LocalToWorld() const;

  EnabledSlot listSlot_;
  FreshOnCopy<State> state_;
};

}  // namespace engine
