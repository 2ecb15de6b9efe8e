#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The easing curves of the tween runner. Every curve maps 0 to 0 and 1 to 1, except Punch,
// which goes out and comes back to 0.
enum class EaseType {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
  Spring,
  Punch,
};

// How a tween goes on after one leg: it ends, starts again from the beginning, or runs back.
enum class LoopType { None, Loop, PingPong };

// The curve's value at t in [0, 1]; t outside that range is clamped.
float Ease(EaseType ease, float t);

// Ease names as authored content writes them, in any case: "linear", "easeOutBack",
// "easeInOutSine", "spring", "punch", also without the "ease" prefix ("InOutSine"), and
// "exponential" (in and out). Empty when the name is unknown.
std::optional<EaseType> ParseEaseType(std::string_view name);
std::string_view EaseTypeName(EaseType ease);

// "none", "loop" and "pingPong", in any case.
std::optional<LoopType> ParseLoopType(std::string_view name);
std::string_view LoopTypeName(LoopType loop);

}  // namespace engine
