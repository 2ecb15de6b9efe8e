/*
 * Turns clip JSON into keyed curves and answers what a bone or the root does at a given time.
 * Parse checks the text, fills an AnimationClip bone by bone and ends with Finish, which computes
 * the key slopes and sorts the events; a clip built in code needs the same last call before smooth
 * sampling. For playback, ClipTime maps a running play time into the clip, while RootDelta works
 * from the unwrapped time so that movement adds up over loops.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimJson.h"

namespace engine {

using animjson::Child;
using animjson::Fail;
using animjson::Json;

namespace {

// The slope at a key from the slopes of the segments either side: the usual average, made
// flat at a peak or a dip and limited so the curve never swings past a neighbouring key.
float KeySlope(float before, float after, float average) {
  if (before * after <= 0.0f) return 0.0f;
  // Slopes 0.5 and 10 with an average of 5.25 give a limit of 1.5, so the result is 1.5; slopes 1
  // and 4 with an average of 2.5 give a limit of 3 and keep 2.5.
  const float limit = 3.0f * std::min(std::fabs(before), std::fabs(after));
  return std::clamp(average, -limit, limit);
}

Vector3 KeySlope(const Vector3& before, const Vector3& after, const Vector3& average) {
  return {KeySlope(before.x, after.x, average.x), KeySlope(before.y, after.y, average.y),
          KeySlope(before.z, after.z, average.z)};
}

}  // namespace

// Key times must rise strictly, or the slopes divide by zero. The average passed to KeySlope is
// the slope of the straight line between a key's two neighbours.
void Curve::Finish(float length, bool loop) {
  const size_t n = keys.size();
  const auto slope = [](const Keyframe& a, const Keyframe& b) {
    return (b.value - a.value) / (b.time - a.time);
  };
  // Written as i + 1 < n because n - 1 would wrap round to a huge number for an empty curve.
  for (size_t i = 1; i + 1 < n; ++i)
    keys[i].tangent = KeySlope(slope(keys[i - 1], keys[i]), slope(keys[i], keys[i + 1]),
                               slope(keys[i - 1], keys[i + 1]));
  if (n < 2) return;
  Keyframe& first = keys.front();
  Keyframe& last = keys.back();
  const bool spansLoop =
      loop && first.time <= 1e-5f && std::fabs(last.time - length) <= 1e-5f * (1.0f + length);
  if (spansLoop) {
    // The key before the first is the second-to-last one, one cycle earlier.
    const Vector3 cycle = last.value - first.value;
    // Take a turn from 0 to 360 over 2 seconds with a key of 270 at 1.5: this copy becomes -90 at
    // -0.5, so the slope into the first key is 180 per second. Without the shift in value the turn
    // would seem to run backwards there, and KeySlope would flatten the seam.
    Keyframe before = keys[n - 2];
    before.value -= cycle;
    before.time -= length;
    const Vector3 tangent =
        KeySlope(slope(before, first), slope(first, keys[1]), slope(before, keys[1]));
    first.tangent = tangent;
    last.tangent = tangent;
  } else {
    // With no neighbour beyond the ends, a smooth curve eases out of its first key and into its
    // last.
    first.tangent = Vector3::zero();
    last.tangent = Vector3::zero();
  }
}

Vector3 Curve::Sample(float time, Interpolation interpolation) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The checks above leave a time strictly between the first and last keys, so the search returns
  // neither begin nor end, and both b and the key before it exist.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& b = *after;
  const Keyframe& a = *(after - 1);
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  if (interpolation == Interpolation::Linear) return Vector3::LerpUnclamped(a.value, b.value, s);
  // Cubic Hermite segment.
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are per second while s runs from 0 to 1, hence the factor span below. Halfway, at s =
  // 0.5, the four weights are 0.5, 0.125, 0.5 and -0.125.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return a.value * h00 + a.tangent * (h10 * span) + b.value * h01 + b.tangent * (h11 * span);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop, Interpolation interpolation)
    : name_(std::move(name)), length_(length), loop_(loop), interpolation_(interpolation) {}

const BoneCurves* AnimationClip::FindBone(std::string_view bone) const {
  for (const BoneCurves& curves : bones_)
    if (curves.bone == bone) return &curves;
  return nullptr;
}

float AnimationClip::ClipTime(double playTime, bool loop) const {
  if (loop) {
    double wrapped = std::fmod(playTime, static_cast<double>(length_));
    if (wrapped < 0.0) wrapped += length_;
    return static_cast<float>(wrapped);
  }
  return static_cast<float>(std::clamp(playTime, 0.0, static_cast<double>(length_)));
}

Vector3 AnimationClip::RootAt(double playTime, bool loop) const {
  if (root_.empty()) return {};
  if (!loop) return root_.Sample(ClipTime(playTime, false), Interpolation::Linear);
  // In a 2 second clip, play time 5 is two whole cycles of movement plus the root at 1 second.
  // Rounding down, not towards zero, keeps the remainder inside the clip for negative times too.
  const double cycles = std::floor(playTime / length_);
  const Vector3 perCycle =
      root_.Sample(length_, Interpolation::Linear) - root_.Sample(0.0f, Interpolation::Linear);
  const float within = static_cast<float>(playTime - cycles * length_);
  return perCycle * static_cast<float>(cycles) + root_.Sample(within, Interpolation::Linear);
}

Vector3 AnimationClip::RootDelta(double from, double to, bool loop) const {
  return RootAt(to, loop) - RootAt(from, loop);
}

// The returned reference holds only until the next AddBone, which may move the vector's storage.
BoneCurves& AnimationClip::AddBone(std::string bone) {
  bones_.push_back({std::move(bone), {}, {}});
  return bones_.back();
}

void AnimationClip::AddEvent(float time, std::string function) {
  events_.push_back({time, std::move(function)});
}

void AnimationClip::Finish() {
  for (BoneCurves& curves : bones_) {
    curves.rotation.Finish(length_, loop_);
    curves.position.Finish(length_, loop_);
  }
  root_.Finish(length_, loop_);
  // Stable, so events that share a time keep the order they were added in.
  std::stable_sort(
      events_.begin(), events_.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

namespace {

// [[time, x, y, z], ...] with times rising within [0, length].
Curve ReadKeys(const Json& value, float length, const std::string& pointer) {
  animjson::RequireArray(value, pointer);
  if (value.empty()) Fail(pointer, "needs at least one key");
  Curve curve;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string at = Child(pointer, i);
    const Json& key = value[i];
    if (!key.is_array() || key.size() != 4) Fail(at, "a key is [time, x, y, z]");
    const float time = animjson::Number(key[0], Child(at, size_t{0}));
    const Vector3 v{animjson::Number(key[1], Child(at, 1)), animjson::Number(key[2], Child(at, 2)),
                    animjson::Number(key[3], Child(at, 3))};
    if (time < 0.0f || time > length) Fail(Child(at, size_t{0}), "time outside the clip");
    // Compared after narrowing to float, so times that differ only in a double's digits count as
    // equal. The strict rise is what keeps Curve::Finish and Curve::Sample from dividing by zero.
    if (!curve.keys.empty() && time <= curve.keys.back().time)
      Fail(Child(at, size_t{0}), "key times must rise");
    curve.Add(time, v);
  }
  return curve;
}

}  // namespace

// Every LoadError thrown on the way down ends in the one catch below, and the half-built clip is
// dropped with it. On success error is left as it was.
std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string name,
                                                    std::string_view source, std::string& error) {
  try {
    const Json doc = animjson::ParseText(text);
    animjson::RequireObject(doc, "");
    animjson::OnlyKeys(doc, {"length", "loop", "interpolation", "bones", "root", "events"}, "");
    const float length = animjson::Number(animjson::Member(doc, "length", ""), "/length");
    // ClipTime and RootAt divide by the length. The test sees the float, so a tiny value such as
    // 1e-50, which rounds to 0, is refused as well.
    if (length <= 0.0f) Fail("/length", "must be above 0");
    const bool loop = animjson::BooleanOr(doc, "loop", false, "");
    Interpolation interpolation = Interpolation::Smooth;
    if (auto it = doc.find("interpolation"); it != doc.end()) {
      const std::string kind = animjson::Text(*it, "/interpolation");
      if (kind == "linear")
        interpolation = Interpolation::Linear;
      else if (kind != "smooth")
        Fail("/interpolation", "expected \"linear\" or \"smooth\"");
    }
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop, interpolation);

    const Json& bones = animjson::RequireObject(animjson::Member(doc, "bones", ""), "/bones");
    for (auto it = bones.begin(); it != bones.end(); ++it) {
      const std::string at = Child("/bones", it.key());
      animjson::RequireObject(it.value(), at);
      animjson::OnlyKeys(it.value(), {"rotation", "position"}, at);
      BoneCurves& curves = clip->AddBone(it.key());
      if (auto r = it.value().find("rotation"); r != it.value().end())
        curves.rotation = ReadKeys(*r, length, Child(at, "rotation"));
      if (auto p = it.value().find("position"); p != it.value().end())
        curves.position = ReadKeys(*p, length, Child(at, "position"));
      // An empty curve here means the member was absent, since ReadKeys refuses an empty list.
      if (curves.rotation.empty() && curves.position.empty()) Fail(at, "no rotation or position");
    }
    if (auto it = doc.find("root"); it != doc.end()) clip->root_ = ReadKeys(*it, length, "/root");
    if (auto it = doc.find("events"); it != doc.end()) {
      animjson::RequireArray(*it, "/events");
      for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = Child("/events", i);
        const Json& event = animjson::RequireObject((*it)[i], at);
        animjson::OnlyKeys(event, {"time", "function"}, at);
        const float time = animjson::Number(animjson::Member(event, "time", at), at + "/time");
        if (time < 0.0f || time > length) Fail(at + "/time", "time outside the clip");
        std::string function =
            animjson::Text(animjson::Member(event, "function", at), at + "/function");
        if (function.empty()) Fail(at + "/function", "empty method name");
        clip->AddEvent(time, std::move(function));
      }
    }
    // Has to come after the last key and event are in, as slopes and event order are worked out
    // just once, here.
    clip->Finish();
    return clip;
  } catch (const animjson::LoadError& e) {
    error = animjson::Describe(source, e);
    return nullptr;
  }
}

}  // namespace engine
