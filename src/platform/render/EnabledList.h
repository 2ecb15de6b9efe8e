#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A member that a component copy does not take over: the copy starts from a fresh value.
// Used for per-instance runtime state (list slots, live particles) next to authored settings.
template <typename T>
struct FreshOnCopy {
  T value{};

  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};

// Where a component sits in its EnabledList; kNone while it is not listed. A copied component
// is not listed until it is enabled itself.
struct EnabledSlot {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t index = kNone;

  EnabledSlot() = default;
  EnabledSlot(const EnabledSlot&) {}
  EnabledSlot& operator=(const EnabledSlot&) { return *this; }
};

// The enabled components of one kind (each with an `EnabledSlot listSlot_` that this list may
// reach as a friend) in the loaded scenes, in the order they were enabled.
// Components add themselves in OnEnable and leave in OnDisable (which the engine always runs
// before a component goes), so a walk over the list never meets a dead component and the
// renderer never has to search the hierarchy. Leaving makes a hole that the next Compact
// closes, so the order never changes. The list holds no state of its own beyond the live
// components, so there are no app-start defaults to register.
template <typename T>
class EnabledList {
 public:
  static void Add(T* component) {
    EnabledSlot& slot = component->listSlot_;
    if (slot.index != EnabledSlot::kNone) return;
    slot.index = Items().size();
    Items().push_back(component);
  }
  static void Remove(T* component) {
    EnabledSlot& slot = component->listSlot_;
    if (slot.index == EnabledSlot::kNone) return;
    Items()[slot.index] = nullptr;
    slot.index = EnabledSlot::kNone;
    ++Holes();
  }
  // Closes the holes left by components that went.
  static void Compact() {
    if (Holes() == 0) return;
    std::vector<T*>& items = Items();
    std::size_t out = 0;
    for (T* component : items) {
      if (!component) continue;
      component->listSlot_.index = out;
      items[out++] = component;
    }
    items.resize(out);
    Holes() = 0;
  }
  // Visits the listed components in order; components listed during the walk are visited too.
  template <typename Visit>
  static void ForEach(Visit&& visit) {
    const std::vector<T*>& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (T* component = items[i]) visit(*component);
  }
  static std::size_t Count() { return Items().size() - Holes(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static std::size_t& Holes() {
    static std::size_t holes = 0;
    return holes;
  }
};

}  // namespace engine
