#pragma once

#include <cstdint>

namespace engine {

// Identity of a live engine object: a slot in the object table and the generation of its
// current occupant. Slot 0 is never used, so a zero id means "none".
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

// Base of game objects and components. Each object owns one slot of the object table for its
// lifetime; a copy is a new object with a new identity.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId objectId() const { return id_; }
  // Unique among live objects; stable for the object's lifetime.
  uint64_t GetInstanceID() const { return (uint64_t{id_.generation} << 32) | id_.slot; }

  // The live object behind an id, or null once it is destroyed.
  static Object* Find(ObjectId id);

 private:
  ObjectId id_;
};

}  // namespace engine
