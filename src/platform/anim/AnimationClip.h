#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Interpolation { Linear, Smooth };

// One key of a channel: a time in seconds and a value (Euler degrees or a local position).
struct Keyframe {
  float time = 0.0f;
  Vector3 value;
  Vector3 tangent;  // rate of change at the key, for smooth interpolation; filled by Curve::Finish
};

// The keys of one channel in time order. Smooth interpolation is a cubic through every key
// whose slopes follow the neighbouring keys, so motion does not stop at each key; it never
// swings past a key (a foot planted in two keys stays planted between them).
class Curve {
 public:
  std::vector<Keyframe> keys;

  bool empty() const { return keys.empty(); }
  void Add(float time, const Vector3& value) { keys.push_back({time, value, {}}); }
  // Computes the slopes; a looping curve that has keys at 0 and at `length` wraps them, so the
  // seam is as smooth as the rest (an end value that differs from the start, like a full turn,
  // continues on from it).
  void Finish(float length, bool loop);
  // The value at `time`, held at the first and last keys outside them.
  Vector3 Sample(float time, Interpolation interpolation) const;
};

// What a clip does to one bone of the rig.
struct BoneCurves {
  std::string bone;
  Curve rotation;  // local Euler degrees; empty: the bone keeps its rest rotation
  Curve position;  // local position; empty: the bone keeps its rest position
};

// A method called on the object's components when the clip passes `time` seconds.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
};

// Keyframed poses for the bones of the character rig, by bone name, as data
// (assets/animations/<name>.clip.json).
class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop,
                Interpolation interpolation = Interpolation::Smooth);

  // Reads a clip from JSON text; on failure returns null and sets `error` to
  // "<source>: <JSON pointer>: <reason>".
  static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string name,
                                              std::string_view source, std::string& error);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  Interpolation interpolation() const { return interpolation_; }
  const std::vector<BoneCurves>& bones() const { return bones_; }
  const BoneCurves* FindBone(std::string_view bone) const;
  // In time order.
  const std::vector<AnimationEvent>& events() const { return events_; }
  // The character's own displacement in its local space, cumulative from the clip's start
  // (root motion); empty when the clip stays in place. Always linear.
  const Curve& root() const { return root_; }

  // Time within the clip for a play time that may run past its end: wrapped when looping,
  // held at the end otherwise.
  float ClipTime(double playTime, bool loop) const;
  // Root displacement between two play times (from <= to), counting whole loops.
  Vector3 RootDelta(double from, double to, bool loop) const;

  // Building clips in code (tests, tools); call Finish once every key is in.
  BoneCurves& AddBone(std::string bone);
  Curve& root() { return root_; }
  void AddEvent(float time, std::string function);
  void Finish();

 private:
  Vector3 RootAt(double playTime, bool loop) const;

  std::string name_;
  float length_;
  bool loop_;
  Interpolation interpolation_;
  std::vector<BoneCurves> bones_;
  std::vector<AnimationEvent> events_;
  Curve root_;
};

}  // namespace engine
