/*
 * Connects co_await to the scheduler. Each wait writes its kind and due time into the task now
 * running, and the scheduler reads them later to decide when to resume. Awaiting another routine
 * pushes it on the task's stack, and finishing pops it and continues the parent, so these
 * functions need a current task.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/CoroutineScheduler.h"

namespace engine {
namespace {

CoroutineScheduler::Task& CurrentTask() {
  return *CoroutineScheduler::Current();
}

void SuspendFor(CoroutineScheduler::WaitKind kind, double resumeAt) {
  CoroutineScheduler::Task& task = CurrentTask();
  task.wait = kind;
  task.resumeAt = resumeAt;
  // The frame is recorded so that ResumeFrame does not resume the task again within the same
  // frame.
  task.suspendedFrame = CoroutineScheduler::CurrentScheduler()->frame();
}

}  // namespace

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  CoroutineScheduler::Task& task = CurrentTask();
  if (!task.stack.empty() && task.stack.back() == h) task.stack.pop_back();
  // Returning the parent's handle continues it directly; the outermost routine has none, and the
  // no-op handle gives control back to Resume.
  if (auto parent = h.promise().parent) return parent;
  return std::noop_coroutine();
}

std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  handle_.promise().parent = Handle::from_address(awaiting.address());
  CurrentTask().stack.push_back(handle_);
  return handle_;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
  SuspendFor(CoroutineScheduler::WaitKind::ScaledTime,
             CoroutineScheduler::CurrentScheduler()->time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const noexcept {
  SuspendFor(CoroutineScheduler::WaitKind::UnscaledTime,
             CoroutineScheduler::CurrentScheduler()->unscaledTime() + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept {
  SuspendFor(CoroutineScheduler::WaitKind::Frame, 0.0);
}

void WaitUntil::await_suspend(std::coroutine_handle<>) const noexcept {
  SuspendFor(CoroutineScheduler::WaitKind::Predicate, 0.0);
  // Set after SuspendFor, as the task's own copy, which the scheduler calls from outside the
  // routine.
  CurrentTask().predicate = predicate;
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<>) const noexcept {
  SuspendFor(CoroutineScheduler::WaitKind::FixedStep, 0.0);
}

}  // namespace engine
