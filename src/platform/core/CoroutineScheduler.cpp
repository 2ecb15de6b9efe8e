/*
 * Keeps one task per started routine and resumes it when its wait is over. Start runs a routine up
 * to its first suspension, then ResumeFrame and ResumeFixedStep carry it on. Cancelling only marks
 * a task, and Sweep frees it later, because a routine may cancel itself while its frame is still
 * executing.
 */
#include "platform/core/CoroutineScheduler.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

thread_local CoroutineScheduler::Task* CoroutineScheduler::current_ = nullptr;
thread_local CoroutineScheduler* CoroutineScheduler::currentScheduler_ = nullptr;

namespace {
// Lets floating-point clocks reach a wait's end on the frame that nominally reaches it.
constexpr double kTimeSlack = 1e-6;
}  // namespace

CoroutineScheduler::~CoroutineScheduler() {
  for (auto& task : tasks_) task->cancelled = true;
  Sweep();
}

void CoroutineScheduler::SetClock(uint64_t frame, double time, double unscaledTime) {
  frame_ = frame;
  time_ = time;
  unscaledTime_ = unscaledTime;
}

void CoroutineScheduler::Start(Component& host, Coroutine routine) {
  if (!routine.valid()) return;
  auto task = std::make_unique<Task>();
  task->host = Ref<Component>(&host);
  task->root = routine.Release();
  task->stack.push_back(task->root);
  // The task lives on the heap, so this reference holds even if the routine starts others and
  // tasks_ reallocates.
  Task& started = *task;
  tasks_.push_back(std::move(task));
  Resume(started);
}

void CoroutineScheduler::Cancel(Task& task) {
  task.cancelled = true;
}

void CoroutineScheduler::StopAll(const Component& host) {
  for (auto& task : tasks_)
    if (task->host.get() == &host) Cancel(*task);
}

void CoroutineScheduler::StopAllUnder(const GameObject& object) {
  for (auto& task : tasks_) {
    Component* host = task->host.get();
    if (!host) continue;
    // Climbing from the host to its ancestors finds hosts at any depth below the object, and needs
    // the parent links intact.
    for (Transform* t = host->transform(); t; t = t->parent())
      if (t->gameObject() == &object) {
        Cancel(*task);
        break;
      }
  }
}

bool CoroutineScheduler::OwnersAlive(const Task& task) const {
  if (!task.host) return false;
  for (const auto& handle : task.stack) {
    ObjectId owner = handle.promise().owner;
    // Slot 0 means the routine has no owning object. One dead owner anywhere on the stack ends the
    // whole task.
    if (owner.slot != 0 && !Object::Find(owner)) return false;
  }
  return true;
}

void CoroutineScheduler::Resume(Task& task) {
  if (task.cancelled || task.stack.empty()) return;
  if (!OwnersAlive(task)) {
    Cancel(task);
    return;
  }
  // Saved and restored because a running routine can start another, which enters Resume again.
  Task* previousTask = current_;
  CoroutineScheduler* previousScheduler = currentScheduler_;
  current_ = &task;
  currentScheduler_ = this;
  task.running = true;
  // The old wait is cleared first, since the routine sets its next one during resume().
  task.wait = WaitKind::None;
  task.predicate = nullptr;
  // Only the innermost routine is resumed; when it finishes, its parents continue within this same
  // call.
  task.stack.back().resume();
  task.running = false;
  current_ = previousTask;
  currentScheduler_ = previousScheduler;
  if (task.root.done()) task.cancelled = true;
}

void CoroutineScheduler::ResumeFrame() {
  // Routines started during this loop lie past count and are left for a later frame.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    Task& task = *tasks_[i];
    if (task.cancelled || task.running || frame_ <= task.suspendedFrame) continue;
    bool ready = false;
    switch (task.wait) {
      case WaitKind::None:
      case WaitKind::Frame:
        ready = true;
        break;
      case WaitKind::ScaledTime:
        // With resumeAt 1.0 and a clock at 0.9999995, the slack of 0.000001 makes the wait end now
        // instead of a frame later.
        ready = time_ + kTimeSlack >= task.resumeAt;
        break;
      case WaitKind::UnscaledTime:
        ready = unscaledTime_ + kTimeSlack >= task.resumeAt;
        break;
      case WaitKind::Predicate:
        ready = !task.predicate || task.predicate();
        break;
      case WaitKind::FixedStep:
        ready = false;
        break;
    }
    if (ready) Resume(task);
  }
  Sweep();
}

// There is no frame check, so a routine that awaits the fixed step again can run once in each step
// of a frame.
void CoroutineScheduler::ResumeFixedStep() {
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    Task& task = *tasks_[i];
    if (!task.cancelled && !task.running && task.wait == WaitKind::FixedStep) Resume(task);
  }
}

void CoroutineScheduler::Sweep() {
  if (current_) return;  // never free frames while a routine is on the stack
  std::vector<std::unique_ptr<Task>> ended;
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const auto& task) { return !task->cancelled; });
  // Ended tasks leave tasks_ before their frames are destroyed, so a destructor that stops other
  // routines finds a consistent list.
  std::move(keep, tasks_.end(), std::back_inserter(ended));
  tasks_.erase(keep, tasks_.end());
  // Destroying a frame runs the destructors of its locals, which may stop other routines.
  for (auto& task : ended)
    if (task->root) task->root.destroy();
}

size_t CoroutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                           [](const auto& task) { return !task->cancelled; }));
}

}  // namespace engine
