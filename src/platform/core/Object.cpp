/*
 * Gives each object a slot and generation on construction and frees the slot on destruction, so a
 * stored id can be looked up without holding a pointer. Both constructors and the destructor go
 * through one shared table.
 */
#include "platform/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct ObjectTable {
  // The placeholder at index 0 makes real slots start at 1.
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeSlots;

  ObjectId Add(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.object = object;
    // Reuse raises the generation: after {3, 1} is removed, the next occupant of slot 3 gets {3,
    // 2} and the old id no longer matches.
    ++slot.generation;
    return {index, slot.generation};
  }

  void Remove(ObjectId id) {
    if (id.slot == 0 || id.slot >= slots.size()) return;
    Slot& slot = slots[id.slot];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    freeSlots.push_back(id.slot);
  }

  Object* Get(ObjectId id) const {
    if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() : id_(Table().Add(this)) {}
Object::Object(const Object&) : id_(Table().Add(this)) {}
Object::~Object() {
  Table().Remove(id_);
}

Object* Object::Find(ObjectId id) {
  return Table().Get(id);
}

}  // namespace engine
