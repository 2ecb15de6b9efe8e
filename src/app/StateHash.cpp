/*
 * Folds chosen game state into one 64-bit number. StateHash feeds Fnv the shared counters, then
 * the character and the axe if present, then the tagged enemies. The result depends on the order
 * of the words, so moving or adding an Add changes the hash of an unchanged state.
 */
#include "app/StateHash.h"

#include <cmath>

#include "level/GameplayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace app {
namespace {

// FNV-1a over 64-bit words: small, and the same on every platform.
class Fnv {
 public:
  void Add(int64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= static_cast<uint64_t>(value >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(const engine::Vector3& position) {
    // A coordinate of 1.234 enters as 123. NaN and infinity have no defined rounding, so they get
    // a fixed value instead.
    for (float axis : {position.x, position.y, position.z})
      Add(std::isfinite(axis) ? std::llround(static_cast<double>(axis) * 100.0) : INT64_MIN);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t StateHash(engine::Engine& engine) {
  using game::StaticChecks;
  Fnv fnv;
  fnv.Add(StaticChecks::totalCoins);
  fnv.Add(StaticChecks::currentLevel);
  fnv.Add(StaticChecks::HighestUnlockedLevel);
  game::GameplayManager* manager = game::GameplayManager::_instance();
  // Keeps a missing manager apart from zero coins.
  fnv.Add(manager ? manager->collectedCoins : -1);
  // A marker before each optional part keeps "missing" apart from any position.
  if (game::PlayerController* player = game::PlayerController::_instance()) {
    fnv.Add(1);
    fnv.Add(player->transform()->position());
  }
  if (game::ThrowController* thrower = game::ThrowController::_instance();
      thrower && thrower->weapon) {
    fnv.Add(2);
    fnv.Add(thrower->weapon->position());
  }
  // Enemies enter in visiting order, so equal positions visited in another order hash differently.
  engine.ForEachGameObject([&](engine::GameObject& object) {
    if (object.CompareTag("enemy") || object.CompareTag("bigenemy")) {
      fnv.Add(3);
      fnv.Add(object.transform()->position());
    }
    return true;
  });
  return fnv.value();
}

}  // namespace app
