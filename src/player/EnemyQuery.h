#pragma once

#include <optional>

#include "platform/core/GameObject.h"

namespace game {

// The kinds of enemy the aim tells apart: a small enemy's body, a big enemy and a barrel.
enum class EnemyKind { Small, Big, Barrel };

// Whether `object` carries the controller of an enemy of `kind`, and if so whether it is live
// (nothing when it carries none). The enemies folder sits above the player and binds the answer
// when its types are registered; unbound, no object is an enemy.
std::optional<bool> EnemyActive(const engine::GameObject& object, EnemyKind kind);

void BindEnemyQuery(std::optional<bool> (*enemyActive)(const engine::GameObject&, EnemyKind));

}  // namespace game
