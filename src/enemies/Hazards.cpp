/*
 * Decides what happens when hazards, triggers and the player's body touch other objects. Where a
 * class takes both contacts and trigger entries, the two callbacks mostly feed one shared handler,
 * which chooses by tag and then by component. A detector sets isActive on what it meets, and only
 * an awake barrel answers an axe strike by running its Grenade, whose blast reaches small enemies
 * and breakable boxes. Effects, player hits and game over go through LevelHost::Current(), which
 * is tested for null first. The tags "Enemy" and "enemy" differ and lead to different handling.
 */
#include "enemies/Hazards.h"

#include <vector>

#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "enemies/RangedEnemies.h"
#include "enemies/SmallEnemyController.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshExploder.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerAnimHandler.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "presentation/ThreatCues.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

void RecallAxe() {
  if (ThrowController* axe = ThrowController::_instance()) axe->WeaponStartPull();
}

void SpawnEffect(const engine::Vector3& at, Effect effect) {
  if (LevelHost* gm = LevelHost::Current()) gm->CreateEffect(at, effect);
}

bool HasAnyTag(const engine::GameObject& object, std::initializer_list<const char*> tags) {
  for (const char* tag : tags)
    if (object.CompareTag(tag)) return true;
  return false;
}

}  // namespace

// ---- detector -------------------------------------------------------------------------------

void ObjectDetector::Wake(engine::GameObject* object, bool byContact) {
  if (!object) return;
  if (object->CompareTag("enemy")) {
    if (auto* enemy = object->GetComponent<SmallEnemyController>()) enemy->isActive = true;
  } else if (object->CompareTag("bigenemy")) {
    if (auto* enemy = object->GetComponent<EnemyController>()) enemy->isActive = true;
  } else if (object->CompareTag("pushablecolorful")) {
    if (auto* barrel = object->GetComponent<GranadeMeshTrigger>()) {
      // Unlike the boss below, a barrel isn't tested for being awake already, so each touch asks
      // for the hint again.
      barrel->isActive = true;
      if (byContact) engine::Log::Write("barrel true");
      LevelHost::ShowHint(Hint::Barrel);
    }
  } else if (object->CompareTag("boss")) {
    // The boss wakes as the character comes up to it: it starts firing and shows its life bar.
    if (auto* boss = object->GetComponent<Boss>(); boss && !boss->isActive) {
      boss->isActive = true;
      boss->EnableBossLifeBarFunc();
    }
  } else if (object->CompareTag("enemyai")) {
    // Both lookups run, so whichever of the two controllers the object carries is woken.
    if (auto* shooter = object->GetComponent<Enemy_Ai_Custom_CK>()) shooter->isActive = true;
    if (auto* chaser = object->GetComponent<Enemy_Ai_Follow_CK>()) chaser->isActive = true;
  }
}

void ObjectDetector::OnTriggerEnter(engine::Collider& other) {
  Wake(other.gameObject(), false);
}

void ObjectDetector::OnCollisionEnter(const engine::Collision& collision) {
  Wake(collision.gameObject(), true);
}

// ---- barrel and blast -----------------------------------------------------------------------

void GranadeMeshTrigger::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("axe")) return;
  // A barrel that no detector has woken survives the strike, but the axe is still recalled at the
  // end.
  if (isActive) {
    // The solid collider the axe strikes goes with the look, so the barrel blows up once.
    for (engine::Collider* solid : gameObject()->GetComponents<engine::Collider>())
      if (!solid->isTrigger()) solid->SetEnabled(false);
    if (auto* look = gameObject()->GetComponent<engine::MeshRenderer>()) look->SetEnabled(false);
    // Only children named "graphicsObjs" are removed. The barrel object itself stays, because it
    // runs the blast coroutine started below.
    for (int i = 0; i < transform()->childCount(); ++i) {
      engine::GameObject* child = transform()->GetChild(i)->gameObject();
      if (child->name() == "graphicsObjs") engine::Destroy(child);
    }
    if (grenade) {
      if (auto* blast = grenade->GetComponent<Grenade>()) StartCoroutine(blast->Explode());
    }
  }
  RecallAxe();
}

// The coroutine is started on the barrel, so the Grenade may be gone after the wait; self is
// tested before any member is read again. The centre is taken before the wait, so the blast stays
// where the Grenade was at the strike.
engine::Coroutine Grenade::Explode() {
  const engine::Ref<Grenade> self(this);
  const engine::Vector3 center = transform()->position();
  co_await engine::WaitForSeconds{0.0f};
  if (!self) co_return;
  const float radius = explosionRadius;
  const float push = force;
  const Effect effect = blastEffect;
  std::vector<engine::Collider*> hits = engine::Physics::OverlapSphere(center, radius);
  SpawnEffect(center, effect);
  // Hold the colliders by reference: a hit may remove its enemy before the loop ends.
  std::vector<engine::Ref<engine::Collider>> inRange(hits.begin(), hits.end());
  // Works per collider, not per object: a body or small enemy with two colliders in range is
  // pushed or hit twice, unless the first pass removes it. A box also comes up twice, but broken_
  // lets only the first call through.
  for (const auto& ref : inRange) {
    engine::Collider* hit = ref.get();
    if (!hit) continue;
    if (!hit->CompareTag("Player")) {
      if (engine::Rigidbody* body = hit->attachedRigidbody())
        body->AddExplosionForce(push, center, radius, 0.0f, engine::ForceMode::Force);
    }
    // A "bigenemy" in range is pushed if it has a body, but takes no hit from the blast.
    if (hit->CompareTag("enemy")) {
      if (auto* enemy = hit->gameObject()->GetComponent<SmallEnemyController>())
        StartCoroutine(enemy->GetHit());
    }
    if (auto* box = hit->gameObject()->GetComponent<BreakBoxScript>()) box->Break();
  }
}

// ---- breakable box --------------------------------------------------------------------------

void BreakBoxScript::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (other && other->CompareTag("axe")) Break();
}

void BreakBoxScript::Break() {
  if (broken_) return;  // a blast and the axe in the same frame shatter it once
  broken_ = true;
  if (auto* splinters = gameObject()->GetComponent<engine::MeshExploder>()) splinters->Explode();
  const engine::Vector3 at = transform()->position();
  if (breakedBox) {
    // The pieces appear at the box's own position and are pushed from that same point, so they fly
    // apart. Without a breakedBox the box just disappears, with splinters if it carries a
    // MeshExploder.
    engine::GameObject* pieces = engine::Instantiate(*breakedBox, at, transform()->rotation());
    for (engine::Rigidbody* body : pieces->GetComponentsInChildren<engine::Rigidbody>())
      body->AddExplosionForce(150.0f, at, 30.0f);
  }
  engine::Destroy(gameObject());
}

// ---- kill zone ------------------------------------------------------------------------------

void DestroyDragable::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other) return;
  // Contacts and trigger entries keep separate lists: projectiles are removed here but not on
  // trigger entry, while "ring" and "Enemy" are removed on trigger entry but not here. Whatever is
  // on neither list goes to EndLiveRun, which ignores all but the player.
  if (HasAnyTag(*other, {"pushablewhite", "pushablecolorful", "bgdestroyself", "playerbullet",
                         "enemybullet"})) {
    engine::Destroy(other);
  } else {
    EndLiveRun(*other);
  }
}

void DestroyDragable::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (HasAnyTag(*object, {"pushablewhite", "pushablecolorful", "ring", "Enemy", "bgdestroyself"}))
    engine::Destroy(object);
  else
    EndLiveRun(*object);
}

// The character's body is a trigger, so it reaches the zone as a trigger entry as well as a
// contact; either ends the run while play is live.
void DestroyDragable::EndLiveRun(engine::GameObject& object) {
  if (!object.CompareTag("Player") || !StaticChecks::canManualControl) return;
  if (LevelHost* gm = LevelHost::Current()) gm->GameOver();
}

// ---- enemy stopper --------------------------------------------------------------------------

void StopEnemy::Stop(engine::GameObject* object) {
  // The tag alone decides, so shooters and chasers are removed whether awake or not. The position
  // is read before Destroy because both effects appear there.
  if (!object || !object->CompareTag("enemyai")) return;
  const engine::Vector3 at = object->transform()->position();
  SpawnEffect(at, Effect::Plus10FlyText);
  SpawnEffect(at, Effect::EnemyPop);
  engine::Destroy(object);
}

void StopEnemy::OnCollisionEnter(const engine::Collision& collision) {
  Stop(collision.gameObject());
}

void StopEnemy::OnTriggerEnter(engine::Collider& other) {
  Stop(other.gameObject());
}

// ---- the player's side ----------------------------------------------------------------------

void DetectPlayerTrigger::OnCollisionEnter(const engine::Collision& collision) {
  Handle(collision.gameObject());
}

void DetectPlayerTrigger::OnTriggerEnter(engine::Collider& other) {
  Handle(other.gameObject());
}

// Each hit branch sets the tag to "Untagged" before anything else, so an object that arrives both
// as a contact and as a trigger entry costs the player one hit. A new kind of hit needs the same
// step first.
void DetectPlayerTrigger::Handle(engine::GameObject* object) {
  if (!object) return;
  LevelHost* gm = LevelHost::Current();
  PlayerController* player = PlayerController::_instance();
  auto resetSpeed = [player] {
    if (player) player->playerAutoMoveSpeed = PlayerController::playerStartSpeed;
  };
  // strength sets the vibration only; the camera shake takes no argument and is the same for 10,
  // 30 and 50.
  auto shake = [gm](int strength) {
    if (!gm) return;
    gm->ShakeMainCamera();
    gm->Vibrate(strength);
  };
  // Call this before destroying the object, since the link to the other target is a component on
  // it.
  auto destroyLinked = [object] {
    auto* link = object->GetComponent<DestroyRefObj>();
    if (link && link->targetToDestroy) link->DestroyRefFunc();
  };
  auto lifeBar = [gm] {
    if (gm) gm->PlayerHit();
  };

  // Walls and ledges on the walk: the cover driver's jump over, jump down and landing.
  if (PlayerAnimHandler* cover = PlayerAnimHandler::_instance()) {
    // These tags aren't cleared, so a wall, ledge or landing answers again each time the body
    // meets it.
    if (object->CompareTag("coverwall")) cover->jumpoverwallFunc();
    if (object->CompareTag("ledge")) cover->JumpDownInSkyFunc();
    if (object->CompareTag("landing")) cover->LandingFunc();
  }
  if (object->CompareTag("obstacle")) {
    object->SetTag("Untagged");
    ThreatCues::ShowHit("HIT BY AN OBSTACLE!");
    resetSpeed();
    shake(30);
    SoundsAndSfxHandler::PuckReleaseSFXPlay();
    engine::Transform* own = object->transform();
    // With one child, the object is removed alone. With none, it counts as part of a group: if the
    // parent holds "Point_Trigger", "Bar", "Bar" and "Post", hitting a "Bar" removes the first
    // three, the struck one included. With two or more children, or with neither child nor parent,
    // nothing is removed, but the hit still counts.
    if (own->childCount() == 1) {
      engine::Destroy(object);
    } else if (own->childCount() == 0 && own->parent()) {
      engine::Transform* parent = own->parent();
      for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* sibling = parent->GetChild(i)->gameObject();
        if (sibling->name() == "Point_Trigger" || sibling->name() == object->name())
          engine::Destroy(sibling);
      }
    }
    lifeBar();
  }
  if (object->CompareTag("Enemy")) {
    object->SetTag("Untagged");
    resetSpeed();
    shake(10);
    SoundsAndSfxHandler::PuckReleaseSFXPlay();
    destroyLinked();
    engine::Destroy(object);
    lifeBar();
  }
  if (object->CompareTag("enemy")) {
    object->SetTag("Untagged");
    shake(50);
    SoundsAndSfxHandler::BallDieSFXPlay();
    destroyLinked();
    // Unlike the "Enemy" branch, this one leaves the player's speed alone, and the struck object
    // isn't destroyed directly: its parent is, and only if the object carries a MeshExploder.
    // Without one it stays, untagged, and can't hit again.
    if (auto* exploder = object->GetComponent<engine::MeshExploder>()) {
      exploder->Explode();
      if (engine::Transform* parent = object->transform()->parent())
        engine::Destroy(parent->gameObject());
    }
    lifeBar();
  }
}

// Does nothing when no target was linked or the target is already gone.
void DestroyRefObj::DestroyRefFunc() {
  if (targetToDestroy) engine::Destroy(targetToDestroy.get());
}

}  // namespace game
