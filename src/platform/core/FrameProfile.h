#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Where the frame's time goes: one row per engine system, per component type (its frame
// hooks), and per other phase of the frame loop. Off unless turned on, so an ordinary frame
// pays one test per phase; a timed run (the headless fight bench) turns it on and reads the
// rows. A row whose name holds " > " is a part of the row named before it, not an extra.
class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;
  struct Row {
    std::string name;
    double seconds = 0.0;
    int64_t calls = 0;
  };

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Zeroes every row, keeping the rows.
  void Reset();

  // The row named `name`, made on first use.
  size_t RowFor(std::string_view name);
  // The row of a component type, by its type name (a string with static storage).
  size_t RowForType(std::string_view typeName);
  void Add(size_t row, Clock::duration spent) {
    rows_[row].seconds += std::chrono::duration<double>(spent).count();
    ++rows_[row].calls;
  }
  const std::vector<Row>& rows() const { return rows_; }

  // Times the enclosing block into a row while the profile is on.
  class Scope {
   public:
    Scope(FrameProfile& profile, size_t row) : Scope(&profile, row) {}
    // A null profile times nothing.
    Scope(FrameProfile* profile, size_t row)
        : profile_(profile && profile->enabled() ? profile : nullptr), row_(row) {
      if (profile_) start_ = Clock::now();
    }
    ~Scope() {
      if (profile_) profile_->Add(row_, Clock::now() - start_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FrameProfile* profile_;
    size_t row_;
    Clock::time_point start_;
  };

 private:
  bool enabled_ = false;
  std::vector<Row> rows_;
  std::unordered_map<std::string, size_t> byName_;
  std::unordered_map<const char*, size_t> byTypeName_;
};

// "engine::PhysicsSystem" for the type's mangled name; the name itself if it cannot be read.
std::string ReadableTypeName(const char* mangled);

}  // namespace engine
