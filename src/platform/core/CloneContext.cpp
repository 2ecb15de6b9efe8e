/*
 * Contexts nest per thread: the constructor makes itself the active one and the destructor
 * restores the previous.
 */
#include "platform/core/CloneContext.h"

namespace engine {

thread_local CloneContext* CloneContext::active_ = nullptr;

CloneContext::CloneContext() : previous_(active_) {
  active_ = this;
}

CloneContext::~CloneContext() {
  active_ = previous_;
}

void CloneContext::Track(ObjectId* id) {
  auto it = sources_.find(id->slot);
  if (it != sources_.end() && it->second == *id) tracked_.push_back(id);
}

void CloneContext::Resolve() {
  for (ObjectId* id : tracked_) {
    auto copy = copies_.find(id->slot);
    // A source skipped by the copy has no entry here, so its reference keeps naming the original.
    if (copy != copies_.end()) *id = copy->second;
  }
  tracked_.clear();
}

}  // namespace engine
