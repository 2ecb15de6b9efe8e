#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

// Runs the timed sequences of one engine: starts them, resumes them after their waits, and
// ends them with their hosts and owners.
class CoroutineScheduler {
 public:
  CoroutineScheduler() = default;
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
  ~CoroutineScheduler();

  void Start(Component& host, Coroutine routine);
  void StopAll(const Component& host);
  // Ends the routines of every component of the object and of its descendants.
  void StopAllUnder(const GameObject& object);
  // Resumes every routine whose wait is over.
  // The clock the waits are measured against; the engine sets it at the start of each frame.
  void SetClock(uint64_t frame, double time, double unscaledTime);
  void ResumeFrame();
  void ResumeFixedStep();
  // Frees the routines that ended; safe points only.
  void Sweep();
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  size_t RunningCount() const;

  // Used by the awaitables while a routine runs.
  enum class WaitKind { None, Frame, ScaledTime, UnscaledTime, Predicate, FixedStep };
  struct Task {
    Ref<Component> host;
    Coroutine::Handle root;
    std::vector<Coroutine::Handle> stack;  // innermost routine last
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    uint64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    bool cancelled = false;
    bool running = false;
  };
  static Task* Current() { return current_; }
  static CoroutineScheduler* CurrentScheduler() { return currentScheduler_; }
  uint64_t frame() const { return frame_; }

 private:
  friend struct Coroutine::promise_type::FinalAwaiter;
  void Resume(Task& task);
  bool OwnersAlive(const Task& task) const;
  void Cancel(Task& task);

  static thread_local Task* current_;
  static thread_local CoroutineScheduler* currentScheduler_;
  std::vector<std::unique_ptr<Task>> tasks_;
  uint64_t frame_ = 0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
};

}  // namespace engine
