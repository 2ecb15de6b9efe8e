/*
 * Replaces the look of an object by small cubes that fly on their own. Explode creates each piece
 * as a separate scene object and fills in its motion; the fragment component then moves, shrinks
 * and finally destroys it. The source renderers are only disabled, so they can be enabled again.
 */
#include "platform/render/MeshExploder.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void MeshExploder::Explode() {
  std::vector<MeshRenderer*> renderers = gameObject()->GetComponentsInChildren<MeshRenderer>();
  if (renderers.empty()) return;
  const int count = std::max(1, fragmentCount);
  for (int i = 0; i < count; ++i) {
    // Pieces are dealt out in turn: 5 fragments over 2 renderers give 3 and 2. With fewer
    // fragments than renderers, the later ones are hidden without a piece.
    MeshRenderer* source = renderers[static_cast<size_t>(i) % renderers.size()];
    Transform* from = source->transform();
    GameObject* piece =
        GameObject::Create(gameObject()->name() + " Fragment", gameObject()->scene());
    const Vector3 extent = from->lossyScale();
    // About a third of the mean scale: scale 1 gives 0.35, while scale 0.1 would give 0.035 and is
    // raised to 0.05.
    const float edge = std::max(0.05f, (extent.x + extent.y + extent.z) / 3.0f * 0.35f);
    piece->transform()->SetPosition(from->position() + Random::insideUnitSphere() * edge);
    piece->transform()->SetRotation(Quaternion::Euler(Random::insideUnitSphere() * 180.0f));
    piece->transform()->SetLocalScale(Vector3(edge, edge, edge));
    auto* look = piece->AddComponent<MeshRenderer>();
    look->SetMesh("cube");
    look->SetColor(source->color());
    auto* fly = piece->AddComponent<MeshExploderFragment>();
    Vector3 out = Random::onUnitSphere();
    // Folds downward directions up and adds lift, so every piece starts by rising.
    out.y = std::abs(out.y) + 0.5f;
    fly->velocity = out.normalized() * speed * Random::Range(0.6f, 1.2f);
    fly->spin = Random::insideUnitSphere() * 720.0f;
    fly->lifetime = lifetime;
    fly->startScale = piece->transform()->localScale();
  }
  for (MeshRenderer* r : renderers) r->SetEnabled(false);
}

void MeshExploderFragment::Start() {
  Destroy(gameObject(), lifetime);
}

void MeshExploderFragment::Update() {
  const float dt = Time::deltaTime();
  age += dt;
  velocity.y -= 9.81f * dt;
  transform()->SetPosition(transform()->position() + velocity * dt);
  transform()->Rotate(spin * dt);
  // Goes from 1 to 0 over the lifetime: age 0.3 of 1.2 leaves 0.75. The floor on the lifetime
  // avoids dividing by zero.
  const float left = std::clamp(1.0f - age / std::max(lifetime, 0.001f), 0.0f, 1.0f);
  transform()->SetLocalScale(startScale * left);
}

}  // namespace engine
