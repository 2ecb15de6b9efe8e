#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

// While a tree of objects is copied, every reference copied from inside the tree to an object
// of the same tree is recorded here and later pointed at the matching copy.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* Active() { return active_; }

  void AddSource(ObjectId original) { sources_.emplace(original.slot, original); }
  void MapCopy(ObjectId original, ObjectId copy) { copies_[original.slot] = copy; }
  // Called by reference copies: remembers `id` for patching if it names a copied object.
  void Track(ObjectId* id);
  // Points every tracked reference at the copy of its target.
  void Resolve();

 private:
  static thread_local CloneContext* active_;
  CloneContext* previous_;
  std::unordered_map<uint32_t, ObjectId> sources_;
  std::unordered_map<uint32_t, ObjectId> copies_;
  std::vector<ObjectId*> tracked_;
};

}  // namespace engine
