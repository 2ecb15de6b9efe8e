#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/CloneContext.h"
#include "platform/core/Object.h"

namespace engine {

// A reference to an engine object that reads as null once the object is destroyed.
// Copying a tree of objects points references inside the tree at the copies.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->objectId() : ObjectId{}) {}
  Ref(const Ref& other) : id_(other.id_) { TrackForClone(); }
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.id()) {
    TrackForClone();
  }
  Ref& operator=(const Ref& other) {
    id_ = other.id_;
    return *this;
  }

  T* get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }

 private:
  void TrackForClone() {
    if (id_.slot != 0)
      if (CloneContext* context = CloneContext::Active()) context->Track(&id_);
  }
  ObjectId id_;
};

}  // namespace engine
