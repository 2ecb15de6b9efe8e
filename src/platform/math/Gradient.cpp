/*
 * Evaluates a ramp whose colour and alpha keys sit on separate tracks. The constructor sorts both
 * tracks by time, which Sample needs for its search. Evaluate then samples each track at the same
 * time and joins the results.
 */
#include "platform/math/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
  // Stable, so keys sharing a time keep the caller's order, and that order decides which side of a
  // hard step each one is on.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                   [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                   [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

namespace {

template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  // Outside the keyed range the end values hold, with no extrapolation.
  if (time <= keys.front().time) return get(keys.front());
  if (time >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, time 0.3 gives t = 0.25.
      float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
    }
  }
  // Reached when time is NaN, since every comparison above is then false.
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  Color rgb = Sample(colorKeys_, time, Color::white(), [](const ColorKey& k) { return k.color; });
  float alpha = Sample(alphaKeys_, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  // Replaces whatever alpha the colour keys carried.
  rgb.a = alpha;
  return rgb;
}

}  // namespace engine
