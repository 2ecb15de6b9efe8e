/*
 * Forwards the enemy question through one function pointer, null until bound, so this code names
 * no enemy controller type.
 */
#include "player/EnemyQuery.h"

namespace game {

namespace {
std::optional<bool> (*bound)(const engine::GameObject&, EnemyKind) = nullptr;
}

std::optional<bool> EnemyActive(const engine::GameObject& object, EnemyKind kind) {
  return bound ? bound(object, kind) : std::nullopt;
}

void BindEnemyQuery(std::optional<bool> (*enemyActive)(const engine::GameObject&, EnemyKind)) {
  bound = enemyActive;
}

}  // namespace game
