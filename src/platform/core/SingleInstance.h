#pragma once

#include "platform/core/Objects.h"
#include "platform/core/Ref.h"

namespace engine {

// The once-per-scene access pattern: a cached main instance, and an accessor that finds the
// first live one of its type when the cache is empty or dead. A reloaded scene therefore
// gets fresh instances. Use as `static inline engine::SingleInstance<T> _mainInstance;`.
template <typename T>
class SingleInstance {
 public:
  T* Get() {
    if (T* cached = instance_.get()) return cached;
    instance_ = Ref<T>(FindObjectOfType<T>());
    return instance_.get();
  }
  void Set(T* instance) { instance_ = Ref<T>(instance); }
  void Reset() { instance_.reset(); }
  T* cached() const { return instance_.get(); }

 private:
  Ref<T> instance_;
};

}  // namespace engine
