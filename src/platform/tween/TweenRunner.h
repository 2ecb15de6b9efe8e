#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace engine {

class Engine;

// What one tween drives: a position, a rotation, a scale, a value.
class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  // Called once the delay is over, to read the start state. False ends the tween silently
  // (its target is gone, or the request cannot run; the channel logs why).
  virtual bool Begin() { return true; }
  // Sets the state for an eased progress: 0 at the start, 1 at the end (it may overshoot).
  virtual void Apply(float progress) = 0;
  // False once the thing driven is destroyed.
  virtual bool Alive() const { return true; }
  // The distance covered, for a duration given as a speed; known after Begin.
  virtual float Length() const { return 0.0f; }
};

// The timing of one tween.
struct TweenSettings {
  float duration = 1.0f;
  float delay = 0.0f;
  EaseType ease = EaseType::OutQuad;
  LoopType loopType = LoopType::None;
  // Legs to run; -1 runs without end. A ping-pong leg is one way.
  int loops = 1;
  bool unscaledTime = false;
  // Units per second; when set, the duration is worked out from the channel's length.
  std::optional<float> speed;
  std::function<void()> onComplete;
};

// The runner's record of one tween.
struct TweenCore {
  uint64_t id = 0;
  std::string kind;
  TweenSettings settings;
  std::unique_ptr<TweenChannel> channel;
  // The object the tween is marked on; it waits while the object is inactive.
  Ref<GameObject> owner;
  bool hasOwner = false;
  // The tween ends silently once this object is destroyed.
  Ref<Object> link;
  bool hasLink = false;
  double elapsed = 0.0;
  uint64_t createdFrame = 0;
  bool begun = false;
  bool stopped = false;
  bool done = false;
};

// A handle on a running tween; every call does nothing once the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}

  bool IsActive() const { return Core() != nullptr; }
  uint64_t id() const { return id_; }

  TweenHandle& SetEase(EaseType ease);
  TweenHandle& SetDelay(float seconds);
  // `count` legs (-1: without end); a ping-pong leg is one way.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Loop);
  // Runs on unscaled time, so it goes on while the game is paused.
  TweenHandle& SetUnscaledTime(bool unscaled = true);
  // Ends the tween silently once `object` is destroyed; a game object or a component also
  // marks the tween on its game object.
  TweenHandle& SetLink(Object* object);
  TweenHandle& OnComplete(std::function<void()> callback);
  // Halts the tween where it is, until Play.
  void Pause();
  void Play();
  // Removes the tween; with `complete` it first jumps to its end and calls its completion.
  void Kill(bool complete = false);

 private:
  TweenCore* Core() const;
  uint64_t id_ = 0;
};

// Runs every tween once per frame, after LateUpdate, on scaled time unless a tween asks for
// unscaled time. Time starts with the frame after the one a tween is created in; a tween
// created during a frame is applied once at its start state (or finished, when its duration
// is 0) in that same frame.
class TweenRunner : public EngineSystem {
 public:
  explicit TweenRunner(Engine& engine) : engine_(engine) {}

  // The runner of `engine`, installed on first use. Install it at start-up, before systems
  // that read what tweens move (camera rigs), so they see this frame's values.
  static TweenRunner& Of(Engine& engine);
  // The runner of the current engine; null without one.
  static TweenRunner* Current();

  TweenHandle Start(std::string kind, std::unique_ptr<TweenChannel> channel, TweenSettings settings,
                    Object* link);
  TweenCore* Find(uint64_t id);

  // The tweens marked on an object (running, waiting or stopped).
  int Count(const GameObject& object) const;
  // Halts the object's tweens where they are; they stay marked on it.
  int Stop(const GameObject& object);
  // Sets the object's stopped tweens running again.
  int Resume(const GameObject& object);
  // Removes the object's tweens without completing them.
  int Kill(const GameObject& object);
  size_t activeCount() const;

  // Ends a tween; with `complete` it first shows its end state and calls its completion.
  void End(TweenCore& core, bool complete);

  void LateFrame() override;

 private:
  void Advance(TweenCore& core, float deltaTime, uint64_t frame);
  bool BeginIfDue(TweenCore& core);
  void Finish(TweenCore& core, float rawProgress);
  void RemoveDone();
  template <typename Visit>
  int ForEachOn(const GameObject& object, Visit visit) const;

  Engine& engine_;
  std::vector<std::unique_ptr<TweenCore>> tweens_;
  std::unordered_map<uint64_t, TweenCore*> byId_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
