/*
 * Turns the touches reported in one physics step into enter, stay and exit events by merging them
 * with the pairs kept from the step before. AddTouch collects, EndStep sorts the touches and
 * merges them against pairs_, which is kept sorted by a and then b, and Drain sends the queue.
 * QueueExitsFor may run inside a handler that Drain is calling, so the position of the drain lives
 * in members, which it reads to tell an event being sent from those still waiting.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace engine::physics_detail {

void ContactTracker::AddTouch(uint64_t first, uint64_t second, uint32_t source) {
  // Handle 0 means no collider, and a collider cannot touch itself.
  if (first == second || first == 0 || second == 0) return;
  const auto order = static_cast<uint32_t>(touches_.size());
  // Handles 7 and 3 are stored as a = 3, b = 7 with flip set, so reports from either direction
  // sort into the same group.
  touches_.push_back(first < second ? Touch{first, second, source, false, order}
                                    : Touch{second, first, source, true, order});
}

void ContactTracker::QueueExit(const Pair& pair, uint8_t sides) {
  Event exit;
  exit.a = pair.a;
  exit.b = pair.b;
  exit.phase = Phase::Exit;
  exit.trigger = pair.trigger;
  exit.sides = sides;
  events_.push_back(exit);
}

void ContactTracker::EndStep(Source& source) {
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    if (x.a != y.a) return x.a < y.a;
    return x.b != y.b ? x.b < y.b : x.order < y.order;
  });
  newPairs_.clear();
  auto before = [](const Pair& p, uint64_t a, uint64_t b) { return p.a != a ? p.a < a : p.b < b; };
  // Both lists are sorted alike, so old only moves forward. Known pairs (1,2) and (1,4) against
  // touches (1,3) and (1,4) give exit (1,2), enter (1,3), then stay for (1,4) if it is awake.
  size_t old = 0;
  for (size_t i = 0; i < touches_.size();) {
    size_t end = i + 1;
    while (end < touches_.size() && touches_[end].a == touches_[i].a &&
           touches_[end].b == touches_[i].b)
      ++end;
    const uint64_t a = touches_[i].a, b = touches_[i].b;
    bool trigger = false, awake = false;
    // A pair turned down here is not recorded, so if it was known before, the merge ends it with
    // an exit.
    if (source.Describe(a, b, &trigger, &awake)) {
      const Pair pair{a, b, trigger};
      newPairs_.push_back(pair);
      while (old < pairs_.size() && before(pairs_[old], a, b)) QueueExit(pairs_[old++]);
      Phase phase = Phase::Enter;
      if (old < pairs_.size() && pairs_[old].a == a && pairs_[old].b == b) {
        if (pairs_[old].trigger == trigger)
          phase = Phase::Stay;
        else
          QueueExit(pairs_[old]);
        ++old;
      }
      // Pairs at rest stay touching without a stay event each step.
      if (phase == Phase::Enter || awake) {
        Event event;
        event.a = a;
        event.b = b;
        event.phase = phase;
        event.trigger = trigger;
        if (!trigger) source.Fill(event, std::span<const Touch>(touches_.data() + i, end - i));
        events_.push_back(event);
      }
    }
    i = end;
  }
  while (old < pairs_.size()) QueueExit(pairs_[old++]);
  pairs_.swap(newPairs_);
}

void ContactTracker::QueueExitsFor(uint64_t handle) {
  // The event at drainIndex_ is already being sent, so cancelling starts behind it.
  const size_t firstOpen = draining_ ? drainIndex_ + 1 : 0;
  for (size_t i = 0; i < pairs_.size();) {
    const Pair pair = pairs_[i];
    if (pair.a != handle && pair.b != handle) {
      ++i;
      continue;
    }
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
    // Undelivered news about this pair is void; an enter nobody saw needs no exit.
    bool enterVoided = false;
    if (draining_ && drainIndex_ < events_.size()) {
      Event& current = events_[drainIndex_];
      // An enter being sent to a now: b, the survivor, has not heard it yet and never will.
      if (current.a == pair.a && current.b == pair.b && current.phase == Phase::Enter &&
          pair.a == handle && !deliveringB_) {
        current.sides &= static_cast<uint8_t>(~2u);
        enterVoided = true;
      }
    }
    for (size_t k = firstOpen; k < events_.size(); ++k) {
      Event& event = events_[k];
      if (event.a != pair.a || event.b != pair.b || event.cancelled) continue;
      // A queued exit ends an earlier touch that was announced, so it is still sent.
      if (event.phase == Phase::Exit) continue;
      if (event.phase == Phase::Enter) enterVoided = true;
      event.cancelled = true;
    }
    if (enterVoided) continue;
    QueueExit(pair, pair.a == handle ? 2 : 1);  // only the survivor hears of it
  }
}

void ContactTracker::Forget(uint64_t handle) {
  std::erase_if(pairs_, [handle](const Pair& p) { return p.a == handle || p.b == handle; });
}

void ContactTracker::Clear() {
  pairs_.clear();
  events_.clear();
}

void ContactTracker::Drain(const Deliver& deliver) {
  if (draining_) return;
  draining_ = true;
  for (drainIndex_ = 0; drainIndex_ < events_.size(); ++drainIndex_) {
    // A copy, because a handler can queue events and make the vector reallocate during the call.
    const Event first = events_[drainIndex_];
    if (first.cancelled) continue;
    deliveringB_ = false;
    if (first.sides & 1) deliver(first, true);
    // Read again: the first delivery may have voided the second.
    const Event second = events_[drainIndex_];
    deliveringB_ = true;
    if (second.sides & 2 && !second.cancelled) deliver(second, false);
  }
  events_.clear();
  drainIndex_ = 0;
  draining_ = false;
}

}  // namespace engine::physics_detail
