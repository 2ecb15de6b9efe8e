/*
 * Turns a tween's linear progress into an eased fraction, and converts ease and loop types to and
 * from text. Ease settles both ends itself, then sends anything in between to a Tweeny curve or to
 * one of the two formulas written here. Parsing and naming of eases share one constant table, so a
 * name given out for a listed ease parses back to the same ease. No state changes between calls.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/math/Mathf.h"
#include "platform/tween/TweenNames.h"

namespace engine {

namespace {

template <typename Curve>
float Run(const Curve& curve, float t) {
  // With a start of 0 and an end of 1, Tweeny's result is the bare eased fraction, which callers
  // can scale to their own range.
  return curve.run(t, 0.0f, 1.0f);
}

// Tweeny has no spring curve: a damped oscillation that settles on 1.
float SpringCurve(float t) {
  // The cosine first reaches zero at t = 0.1, so the curve crosses 1 there and overshoots to about
  // 1.30 at t = 0.2. At t = 1 the formula would still give about 1.0025; Ease returns before that
  // and supplies the exact 1.
  return 1.0f - std::exp(-6.0f * t) * std::cos(5.0f * Mathf::PI * t);
}

// Tweeny has no punch curve: a quick rise to 1, then a decaying swing back to rest at 0.
float PunchCurve(float t) {
  constexpr float kRise = 0.2f;
  // A quarter sine wave: t = 0.1 gives sin(pi/4), about 0.71. It reaches 1 at kRise, where the
  // second formula also starts at 1, so the two parts join without a jump.
  if (t < kRise) return std::sin(t / kRise * Mathf::PI * 0.5f);
  // Rescales the remaining time to 0..1; t = 0.6 gives u = 0.5.
  float u = (t - kRise) / (1.0f - kRise);
  // The swing goes below zero: u = 2/7 gives about -0.71. The linear factor brings it to 0 at u =
  // 1.
  return (1.0f - u) * std::cos(u * Mathf::PI * 3.5f);
}

struct EaseEntry {
  EaseType type;
  std::string_view name;
};

// Keep the size equal to the number of rows. A spare slot would be zero-filled as Linear with an
// empty name, and ParseEaseType would then accept an empty string.
constexpr std::array<EaseEntry, 33> kEases{{
    {EaseType::Linear, "linear"},
    {EaseType::InQuad, "easeInQuad"},
    {EaseType::OutQuad, "easeOutQuad"},
    {EaseType::InOutQuad, "easeInOutQuad"},
    {EaseType::InCubic, "easeInCubic"},
    {EaseType::OutCubic, "easeOutCubic"},
    {EaseType::InOutCubic, "easeInOutCubic"},
    {EaseType::InQuart, "easeInQuart"},
    {EaseType::OutQuart, "easeOutQuart"},
    {EaseType::InOutQuart, "easeInOutQuart"},
    {EaseType::InQuint, "easeInQuint"},
    {EaseType::OutQuint, "easeOutQuint"},
    {EaseType::InOutQuint, "easeInOutQuint"},
    {EaseType::InSine, "easeInSine"},
    {EaseType::OutSine, "easeOutSine"},
    {EaseType::InOutSine, "easeInOutSine"},
    {EaseType::InExpo, "easeInExpo"},
    {EaseType::OutExpo, "easeOutExpo"},
    {EaseType::InOutExpo, "easeInOutExpo"},
    {EaseType::InCirc, "easeInCirc"},
    {EaseType::OutCirc, "easeOutCirc"},
    {EaseType::InOutCirc, "easeInOutCirc"},
    {EaseType::InBack, "easeInBack"},
    {EaseType::OutBack, "easeOutBack"},
    {EaseType::InOutBack, "easeInOutBack"},
    {EaseType::InBounce, "easeInBounce"},
    {EaseType::OutBounce, "easeOutBounce"},
    {EaseType::InOutBounce, "easeInOutBounce"},
    {EaseType::InElastic, "easeInElastic"},
    {EaseType::OutElastic, "easeOutElastic"},
    {EaseType::InOutElastic, "easeInOutElastic"},
    {EaseType::Spring, "spring"},
    {EaseType::Punch, "punch"},
}};

std::string WithoutEasePrefix(std::string key) {
  // Expects lower-case input, since the match is case-sensitive. The length test leaves a bare
  // "ease" whole instead of reducing it to an empty key.
  if (key.size() > 4 && key.rfind("ease", 0) == 0) key.erase(0, 4);
  return key;
}

}  // namespace

float Ease(EaseType ease, float t) {
  using E = tweeny::easing;
  // The ends are exact, so a finished tween sits exactly on its target.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return ease == EaseType::Punch ? 0.0f : 1.0f;
  // There is no default label, so compilers that check enum switches can report an enumerator
  // without a case.
  switch (ease) {
    case EaseType::Linear:
      return Run(E::linear, t);
    case EaseType::InQuad:
      return Run(E::quadraticIn, t);
    case EaseType::OutQuad:
      return Run(E::quadraticOut, t);
    case EaseType::InOutQuad:
      return Run(E::quadraticInOut, t);
    case EaseType::InCubic:
      return Run(E::cubicIn, t);
    case EaseType::OutCubic:
      return Run(E::cubicOut, t);
    case EaseType::InOutCubic:
      return Run(E::cubicInOut, t);
    case EaseType::InQuart:
      return Run(E::quarticIn, t);
    case EaseType::OutQuart:
      return Run(E::quarticOut, t);
    case EaseType::InOutQuart:
      return Run(E::quarticInOut, t);
    case EaseType::InQuint:
      return Run(E::quinticIn, t);
    case EaseType::OutQuint:
      return Run(E::quinticOut, t);
    case EaseType::InOutQuint:
      return Run(E::quinticInOut, t);
    case EaseType::InSine:
      return Run(E::sinusoidalIn, t);
    case EaseType::OutSine:
      return Run(E::sinusoidalOut, t);
    case EaseType::InOutSine:
      return Run(E::sinusoidalInOut, t);
    case EaseType::InExpo:
      return Run(E::exponentialIn, t);
    case EaseType::OutExpo:
      return Run(E::exponentialOut, t);
    case EaseType::InOutExpo:
      return Run(E::exponentialInOut, t);
    case EaseType::InCirc:
      return Run(E::circularIn, t);
    case EaseType::OutCirc:
      return Run(E::circularOut, t);
    case EaseType::InOutCirc:
      return Run(E::circularInOut, t);
    case EaseType::InBack:
      return Run(E::backIn, t);
    case EaseType::OutBack:
      return Run(E::backOut, t);
    case EaseType::InOutBack:
      return Run(E::backInOut, t);
    case EaseType::InBounce:
      return Run(E::bounceIn, t);
    case EaseType::OutBounce:
      return Run(E::bounceOut, t);
    case EaseType::InOutBounce:
      return Run(E::bounceInOut, t);
    case EaseType::InElastic:
      return Run(E::elasticIn, t);
    case EaseType::OutElastic:
      return Run(E::elasticOut, t);
    case EaseType::InOutElastic:
      return Run(E::elasticInOut, t);
    case EaseType::Spring:
      return SpringCurve(t);
    case EaseType::Punch:
      return PunchCurve(t);
  }
  // Reached only by a value outside the enumerators, which then moves linearly.
  return t;
}

std::optional<EaseType> ParseEaseType(std::string_view name) {
  std::string key = WithoutEasePrefix(tween_names::LowerCase(name));
  // This alias has no table row, so it is matched first; "easeExponential" arrives here too, its
  // prefix already removed.
  if (key == "exponential") return EaseType::InOutExpo;
  // Both sides are reduced the same way: "OutBack" and "easeOutBack" each become "outback".
  for (const EaseEntry& entry : kEases)
    if (WithoutEasePrefix(tween_names::LowerCase(entry.name)) == key) return entry.type;
  return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view EaseTypeName(EaseType ease) {
  for (const EaseEntry& entry : kEases)
    if (entry.type == ease) return entry.name;
  return "linear";
}

std::optional<LoopType> ParseLoopType(std::string_view name) {
  // The literals below must stay lower-case to match this key.
  std::string key = tween_names::LowerCase(name);
  if (key == "none") return LoopType::None;
  if (key == "loop") return LoopType::Loop;
  if (key == "pingpong") return LoopType::PingPong;
  return std::nullopt;
}

std::string_view LoopTypeName(LoopType loop) {
  switch (loop) {
    case LoopType::None:
      return "none";
    case LoopType::Loop:
      return "loop";
    case LoopType::PingPong:
      return "pingPong";
  }
  return "none";
}

}  // namespace engine
