/*
 * Each call builds one channel, which knows what to change, and hands it with a duration to the
 * current TweenRunner, which returns the handle for further settings. Transform tweens pass their
 * transform as the link. Value tweens pass none, so nothing ties them to an object until the
 * caller does.
 */
#include "platform/tween/FluentTween.h"

#include <algorithm>
#include <memory>

#include "platform/tween/TweenChannels.h"

namespace engine {

namespace {

TweenHandle StartFluent(const char* kind, std::unique_ptr<TweenChannel> channel, float duration,
                        Object* link) {
  TweenSettings settings;
  // A negative duration becomes 0, so -0.5 starts a tween of length 0.
  settings.duration = std::max(0.0f, duration);
  TweenRunner* runner = TweenRunner::Current();
  // Without a runner the channel is destroyed here and the handle is empty.
  if (!runner) return {};
  return runner->Start(kind, std::move(channel), std::move(settings), link);
}

}  // namespace

TweenHandle DoRotate(Transform& target, const Vector3& eulerAngles, float duration) {
  return StartFluent("DoRotate", std::make_unique<RotateToChannel>(target, false, eulerAngles),
                     duration, &target);
}

TweenHandle DoBlendableLocalRotateBy(Transform& target, const Vector3& eulerDegrees,
                                     float duration) {
  return StartFluent("DoBlendableLocalRotateBy",
                     std::make_unique<RotateByChannel>(target, eulerDegrees, Space::Self), duration,
                     &target);
}

TweenHandle DoMove(Transform& target, const Vector3& position, float duration) {
  return StartFluent(
      "DoMove", std::make_unique<VectorToChannel>(target, TransformProperty::Position, position),
      duration, &target);
}

TweenHandle DoFade(std::function<float()> get, std::function<void(float)> set, float to,
                   float duration) {
  // The 0 is a placeholder: FloatChannel::Begin replaces it with the result of `get` when there is
  // one.
  return StartFluent("DoFade",
                     std::make_unique<FloatChannel>(std::move(get), 0.0f, to, std::move(set)),
                     duration, nullptr);
}

TweenHandle DoFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return StartFluent("DoFloat",
                     std::make_unique<FloatChannel>(nullptr, from, to, std::move(onUpdate)),
                     duration, nullptr);
}

}  // namespace engine
