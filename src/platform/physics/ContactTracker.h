#pragma once

// Internal to the physics layer: the enter, stay and exit bookkeeping of touching collider
// pairs. Plain logic over collider handles; what a touch is made of (a Bullet manifold, a sweep
// hit) and who hears of it is the world's business.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine::physics_detail {

class ContactTracker {
 public:
  enum class Phase : uint8_t { Enter, Stay, Exit };

  // One piece of evidence that two colliders touch this step.
  struct Touch {
    uint64_t a = 0, b = 0;  // a < b
    uint32_t source = 0;    // the world's index of what reported it
    bool flip = false;      // the source's first collider is b
    uint32_t order = 0;     // keeps the sort deterministic
  };

  struct Event {
    uint64_t a = 0, b = 0;
    Phase phase = Phase::Enter;
    bool trigger = false;
    bool cancelled = false;
    uint8_t sides = 3;  // bit 0: deliver to a, bit 1: deliver to b
    uint32_t contactOffset = 0;
    uint32_t contactCount = 0;
    Vector3 relativeVelocity;  // of b relative to a
    Vector3 impulse;           // on a
  };

  // What the world knows of a pair that touches.
  class Source {
   public:
    // Whether the pair counts (both colliders registered, their layers meet), whether one of
    // them is a trigger and whether a body of the pair is awake.
    virtual bool Describe(uint64_t a, uint64_t b, bool* trigger, bool* awake) = 0;
    // Adds the contact points of a solid pair's touches (all of them, in report order).
    virtual void Fill(Event& event, std::span<const Touch> touches) = 0;

   protected:
    ~Source() = default;
  };

  // Collecting a step: report touches in any order, any number of times per pair, then settle.
  void BeginStep() { touches_.clear(); }
  void AddTouch(uint64_t first, uint64_t second, uint32_t source);
  // Compares what touches now with the last step and queues the events, in pair order: enter
  // for a new pair, stay for a known one while a body is awake, exit for one that no longer
  // touches (and exit then enter when a pair turns from solid to trigger or back).
  void EndStep(Source& source);

  // A collider leaves: its pairs end now. Only the survivor hears the exit, undelivered news of
  // the pair is void, and a pair whose enter was never delivered gets no exit.
  void QueueExitsFor(uint64_t handle);
  // A collider that went without events: its pairs are dropped silently.
  void Forget(uint64_t handle);
  void Clear();

  // Sends the queued events, each to a then to b. Events queued by handlers are sent in the same
  // pass; a call during a pass does nothing.
  using Deliver = std::function<void(const Event& event, bool toA)>;
  void Drain(const Deliver& deliver);

  // Pairs touching after the last step, sorted.
  struct Pair {
    uint64_t a = 0, b = 0;
    bool trigger = false;
  };
  std::span<const Pair> pairs() const { return pairs_; }
  std::span<const Event> pending() const { return events_; }

 private:
  void QueueExit(const Pair& pair, uint8_t sides = 3);

  std::vector<Pair> pairs_;
  std::vector<Pair> newPairs_;
  std::vector<Touch> touches_;
  std::vector<Event> events_;
  size_t drainIndex_ = 0;
  bool draining_ = false;
  bool deliveringB_ = false;
};

}  // namespace engine::physics_detail
