#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace game {

// What an enemy shows once it has noticed the character: a "!" marker over its head, bobbing,
// and a tint of its body toward `tintColor`. Sits on the enemy's controller object; the
// controller calls Notice() when it wakes and Quiet() when it stops being a threat. Nothing the
// enemy does can hurt before kWarningLead has passed since the cue came up (RemainingLead).
class NoticeCue : public engine::Behaviour {
  ENGINE_COMPONENT(NoticeCue)

  // The least time between the cue and the first harm the enemy can do.
  static constexpr float kWarningLead = 1.0f;

  engine::Ref<engine::GameObject> marker;  // the "!" over the head, authored hidden
  engine::Color tintColor{1.0f, 0.16f, 0.1f, 1.0f};
  float tintAmount = 0.4f;
  // Where the edge arrow points at, above the enemy's feet.
  float threatHeight = 1.2f;

  void Update() override;
  void OnDestroy() override { Quiet(); }

  // Shows the cue the first time; later calls change nothing.
  void Notice();
  // The enemy is no threat any more (dead, spent): the marker and the edge arrow go.
  void Quiet();
  bool noticed() const { return noticedAt_ >= 0.0f; }
  // Seconds until kWarningLead has passed since the cue; the full lead before the cue shows.
  float RemainingLead() const;

  // The cue on `object` or on the nearest of its parents, or null.
  static NoticeCue* Above(engine::GameObject* object);

 private:
  void TintBody();

  float noticedAt_ = -1.0f;
  bool quiet_ = false;
  engine::Vector3 markerBase_;
  engine::Vector3 markerScale_;
};

}  // namespace game
