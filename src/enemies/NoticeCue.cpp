/*
 * Runs an enemy's warning from the moment it notices the character until it is no longer a threat.
 * Notice() stamps the time, tints the body, reveals the marker and registers the threat; Update()
 * then animates the marker from that stamp, and RemainingLead() measures the warning from it.
 * Quiet() ends the cue for good.
 */
#include "enemies/NoticeCue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/ThreatCues.h"

namespace game {

namespace {

constexpr float kBobHeight = 0.12f;
constexpr float kBobPerSecond = 3.0f;
constexpr float kPopSeconds = 0.18f;  // the marker springs up to full size

// Alpha stays that of `from`. A green of 1.0 pulled toward 0.16 by 0.4 gives 1.0 - 0.84 * 0.4 =
// 0.664.
engine::Color Mix(const engine::Color& from, const engine::Color& to, float amount) {
  return engine::Color(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                       from.b + (to.b - from.b) * amount, from.a);
}

}  // namespace

NoticeCue* NoticeCue::Above(engine::GameObject* object) {
  for (engine::Transform* at = object ? object->transform() : nullptr; at; at = at->parent())
    if (auto* cue = at->gameObject()->GetComponent<NoticeCue>()) return cue;
  return nullptr;
}

void NoticeCue::Notice() {
  // A cue that was quieted before it ever showed stays silent too.
  if (noticed() || quiet_) return;
  noticedAt_ = engine::Time::time();
  TintBody();
  if (marker) {
    // The authored pose must be read before the scale is zeroed, since Update() builds each
    // frame's pose from it.
    markerBase_ = marker->transform()->localPosition();
    markerScale_ = marker->transform()->localScale();
    marker->transform()->SetLocalScale(engine::Vector3::zero());
    marker->SetActive(true);
  }
  ThreatCues::Track(gameObject(), engine::Vector3{0.0f, threatHeight, 0.0f});
}

void NoticeCue::Quiet() {
  if (quiet_) return;
  quiet_ = true;
  if (marker) marker->SetActive(false);
  ThreatCues::Untrack(gameObject());
}

float NoticeCue::RemainingLead() const {
  if (!noticed()) return kWarningLead;
  // Noticed 0.3 s ago leaves 0.7 s; after more than a second the result stays at zero.
  return std::max(0.0f, kWarningLead - (engine::Time::time() - noticedAt_));
}

void NoticeCue::Update() {
  if (!noticed() || quiet_ || !marker) return;
  const float age = engine::Time::time() - noticedAt_;
  const float size = std::min(1.0f, age / kPopSeconds);
  // Halfway through the pop, at 0.09 s, the scale is 0.625; it nears 1.25 just before 0.18 s, then
  // settles at 1.
  const float overshoot = size < 1.0f ? size * 1.25f : 1.0f;
  marker->transform()->SetLocalScale(markerScale_ * overshoot);
  engine::Vector3 at = markerBase_;
  at.y += kBobHeight * std::sin(age * kBobPerSecond * 6.2831853f);
  marker->transform()->SetLocalPosition(at);
}

// The body's own colours, pulled toward the tint; the marker and the health bar keep theirs.
void NoticeCue::TintBody() {
  engine::Transform* markerAt = marker ? marker->transform() : nullptr;
  for (engine::MeshRenderer* mesh :
       gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Transform* at = mesh->transform();
    if (markerAt && (at == markerAt || at->IsChildOf(markerAt))) continue;
    bool inBar = false;
    // Climbs from the mesh to this object, so a mesh at any depth inside the bar is left out.
    for (engine::Transform* up = at; up && up != transform(); up = up->parent())
      inBar = inBar || up->gameObject()->name() == "Health Bar";
    if (inBar) continue;
    mesh->SetColor(Mix(mesh->color(), tintColor, tintAmount));
  }
}

}  // namespace game
