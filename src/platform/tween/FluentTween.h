#pragma once

#include <functional>

#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

// Fluent tweens: start one, then chain its settings on the handle it returns.
//
//   DoRotate(*axe, {-90, -90, 0}, 0.2f).SetEase(EaseType::InOutSine);
//   DoBlendableLocalRotateBy(*axe, {90, 0, 0}, 0.5f);  // adds to the turn above
//   DoFade([this] { return reticle->alpha(); }, [this](float a) { reticle->SetAlpha(a); },
//          1.0f, 0.2f).SetLink(reticle);
//   DoFloat(0.0f, zoom, 0.5f, [this](float v) { CameraOffset(v); }).SetDelay(delay).SetLink(this);
//
// The ease is easeOutQuad unless SetEase says otherwise. Transform tweens are marked on the
// transform's object and end silently with it; value tweens should be linked (SetLink) to
// the object their callbacks touch, so they end with it.

// Turns to world Euler angles (degrees), the short way.
TweenHandle DoRotate(Transform& target, const Vector3& eulerAngles, float duration);
// Turns further by Euler degrees about the transform's own axes. Any number of these, and a
// DoRotate, can run on one transform at once: their turns add up.
TweenHandle DoBlendableLocalRotateBy(Transform& target, const Vector3& eulerDegrees,
                                     float duration);
// Moves to a world position.
TweenHandle DoMove(Transform& target, const Vector3& position, float duration);
// Takes an alpha (or any number read by `get`, written by `set`) to `to`.
TweenHandle DoFade(std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);
// Hands a number on its way from `from` to `to` to `onUpdate` each frame.
TweenHandle DoFloat(float from, float to, float duration, std::function<void(float)> onUpdate);

}  // namespace engine
